// The rows of the hot-spare, prepare-for-removal and replace-missing drive
// commands.
#include "core/messages/PdSpareMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x33006, 0, "Adapter %d: Failed to Get Drive Information on Device(Encl-%s Slot-%d)\n"},
    {0x33503, 0, "Adapter: %d: Physical drive in array %d at row %d is not missing.\n"},
    {0x33504, 0, "Adapter: %d: Row number specified is out of range.\n"},
    {0x33505, 0, "Array number specified is out of range.\n"},
    {0x33506, 0, "Adapter: %d: Missing PD at Array %d, Row %d is replaced.\n"},
    {0x33507, 0, "Adapter: %d: Failed to replace Missing PD at Array %d, Row %d.\n"},
    {0x33600, 0, "\nAdapter: %d: %sPrepare for removal Failed\n"},
    {0x33601, 0, "\n%sPrepare for removal Success\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(PdSpareMessages, kRows)
