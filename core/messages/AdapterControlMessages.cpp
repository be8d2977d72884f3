// The rows of the controller's date and time, automatic rebuild, shutdown,
// restart and downgrade commands.
#include "core/messages/AdapterControlMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kAutoRebuildState, 0, "Adapter %d: AutoRebuild is %s.\n"},
    {msg::kControllerDateTime, 0, "\nAdapter %d:\n    Date: %.2d/%.2d/%.4d\n    Time: %.2d:%.2d:%.2d\n"},
    {msg::kDateTimeSet, 0, "New date/time is set on Adapter %d\n"},
    {msg::kShutDownDone, 0, "Adapter %d: ShutDown Successfully\n"},
    {msg::kShutDownFailed, 0, "Adapter %d: Failed to ShutDown\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterControlMessages, kRows)
