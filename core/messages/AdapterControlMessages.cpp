// The rows of the controller's date and time, automatic rebuild, shutdown,
// restart and downgrade commands.
#include "core/messages/AdapterControlMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31400, 0, "Adapter %d: AutoRebuild is %s.\n"},
    {0x31F01, 0, "\nAdapter %d:\n    Date: %.2d/%.2d/%.4d\n    Time: %.2d:%.2d:%.2d\n"},
    {0x31F02, 0, "New date/time is set on Adapter %d\n"},
    {0x31F03, 0, "Adapter %d: ShutDown Successfully\n"},
    {0x31F04, 0, "Adapter %d: Failed to ShutDown\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterControlMessages, kRows)
