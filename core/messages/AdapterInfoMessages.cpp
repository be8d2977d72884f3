// The rows of the controller reports: version, PCI information, drive counts
// and the full controller report.
#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x32001, 0, "Failed to get VD count on adapter %d.\n"},
    {0x32003, 0, " Number of Virtual Drives Configured on Adapter %d: %d\n"},
    {0x33001, 0, "Adapter %d: Failed to get PD Count\n"},
    {0x33003, 0, " Number of Physical Drives on Adapter %d: %d\n"},
    {0x36017, 0, "Adapter #%d: Failed to Perform %s Operation.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterInfoMessages, kRows)
