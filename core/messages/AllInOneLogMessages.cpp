// The rows of the all-in-one report.
#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x30024, 0, "Failed to get Disk Group list\n"},
    {0x35017, 0, "Failed to get %s\n"},
    {0x36006, 0, "Error reading firmware term log data.\n"},
    {0x36007, 0, "Firmware Term Log Information on controller %d:\n"},
    {0x36016, 0, "Adapter #%d: Failed to Get CBX instance\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AllInOneLogMessages, kRows)
