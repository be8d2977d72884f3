// The rows of the SSD cache and preserved-cache commands.
#include "core/messages/SsdCacheMessages.h"

#include "core/MessageTable.h"

namespace {

// Arguments must follow the conversions in a row's text in order and type: kNotSsd takes an int, a
// string and an int. %02d pads the target id to two digits, so 5 prints as 05.
const MessageRow kRows[] = {
    {msg::kNoPreservedCache, 0, "Adapter %d: No Virtual Drive has Preserved Cache Data.\n"},
    {msg::kVdWithoutPreservedCache, 0, "Virtual Drive(Target ID %02d): Doesn't have Preserved Cache Data.\n"},
    {msg::kPreservedCacheCleared, 0, "Virtual Drive(Target ID %02d): Preserved Cache Data Cleared.\n"},
    {msg::kPreservedCacheNotCleared, 0, "Virtual Drive(Target ID %02d): Preserved Cache Data Not Cleared.\n"},
    {msg::kPreservedCacheTarget, 0, "Virtual Drive(Target ID %02d): %s.\n"},
    {msg::kNotSsd, 0, "Adapter %d: Device at Enclosure - %s, Slot - %d is not Solid State Device.\n"},
};

}  // namespace

// kRows sits in an unnamed namespace, so each family can reuse that name without a clash.
VX_DEFINE_MESSAGE_FAMILY(SsdCacheMessages, kRows)
