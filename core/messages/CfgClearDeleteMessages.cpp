// The rows of the configuration clear, the deletion of virtual drives, the
// free-space information and the configuration save and restore.
#include "core/messages/CfgClearDeleteMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for clearing, deleting, saving and restoring configurations and for listing
// free space. A free-space line is printed in two parts: kFreeSpaceSize gives "Free space: 0x1000
// " without a newline, then kFreeSpaceSizeText adds the size in brackets and ends the line.
// kFreeSpaceTotal pairs with kFreeSpaceTotalText in the same way, ending with a blank line. The
// %I64x conversions read a 64-bit argument.
const MessageRow kRows[] = {
    {msg::kCfgCleared, 0, "Adapter %d: Configuration is Cleared.\n"},
    {msg::kCfgClearFailed, 0, "Adapter %d: Failed to Clear Configuration.\n"},
    {msg::kUseForceAdvice, 0,
     "Performing this operation will result in data corruption or data lost, use -force option if you are "
     "sure to perform this operation. \n"},
    {msg::kVdDeleted, 0, "Adapter %d: Deleted Virtual Drive-%d(target id-%d)\n"},
    {msg::kVdDeleteFailed, 0, "Adapter %d: Failed to delete Virtual Drive-%d\n"},
    {msg::kFreeSpaceGroup, 0, "DISK GROUP: %d Number of Spans: %d\n\n"},
    {msg::kFreeSpaceSpan, 0, "SPAN: %d Number of Free Space Slots: %d\n"},
    {msg::kFreeSpaceSlot, 0, "Slot: %d "},
    {msg::kFreeSpaceTotal, 0, "SPAN: %d Total Number of Free Space : 0x%I64x "},
    {msg::kFreeSpaceSize, 0, "Free space: 0x%I64x "},
    {msg::kFreeSpaceTotalText, 0, "blocks(%s)\n\n"},
    {msg::kFreeSpaceSizeText, 0, "blocks(%s)\n"},
    {msg::kCfgSaveFailed, 0, "Failed to get config data.\n"},
    {msg::kCfgSaved, 0, "Config data is saved to the file.\n"},
    {msg::kCfgRestoreFailed, 0, "Failed to restore config data.\n"},
    {msg::kCfgRestored, 0, "Config data is restored to the adapter.\n"},
};

}  // namespace

// Rows are grouped by command here, not sorted by id: 0x3610D comes before 0x32201.
VX_DEFINE_MESSAGE_FAMILY(CfgClearDeleteMessages, kRows)
