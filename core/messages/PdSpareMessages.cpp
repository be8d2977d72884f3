// The rows of the hot-spare, prepare-for-removal and replace-missing drive
// commands.
#include "core/messages/PdSpareMessages.h"

#include "core/MessageTable.h"

namespace {

// These texts report on replacing missing drives and preparing drives for removal. Where adapter,
// array and row all appear, they are passed in that order, but kArrayOutOfRange takes no values at
// all.
const MessageRow kRows[] = {
    {msg::kPdInfoReadFailed, 0, "Adapter %d: Failed to Get Drive Information on Device(Encl-%s Slot-%d)\n"},
    {msg::kRowNotMissing, 0, "Adapter: %d: Physical drive in array %d at row %d is not missing.\n"},
    {msg::kRowOutOfRange, 0, "Adapter: %d: Row number specified is out of range.\n"},
    {msg::kArrayOutOfRange, 0, "Array number specified is out of range.\n"},
    {msg::kMissingPdReplaced, 0, "Adapter: %d: Missing PD at Array %d, Row %d is replaced.\n"},
    {msg::kReplaceMissingFailed, 0, "Adapter: %d: Failed to replace Missing PD at Array %d, Row %d.\n"},
    {msg::kPrepareRemovalFailed, 0, "\nAdapter: %d: %sPrepare for removal Failed\n"},
    {msg::kPrepareRemovalDone, 0, "\n%sPrepare for removal Success\n"},
};

}  // namespace

// In both removal rows %s touches the next word, so a non-empty prefix must bring its own trailing
// space: "Undo " gives "Undo Prepare for removal Success". The failure row wants the adapter
// number before that prefix.
VX_DEFINE_MESSAGE_FAMILY(PdSpareMessages, kRows)
