// The rows of the all-in-one report.
#include "core/messages/AllInOneLogMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x36006, 0, "Error reading firmware term log data.\n"},
    {0x36007, 0, "Firmware Term Log Information on controller %d:\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AllInOneLogMessages, kRows)
