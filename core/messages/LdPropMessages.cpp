// The rows of showing and changing virtual-drive properties.
#include "core/messages/LdPropMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for showing virtual-drive properties and for reporting the outcome of
// changing them. The cache, access and write-cache rows end without a newline, leaving the line
// open for the value to be printed next.
const MessageRow kRows[] = {
    {msg::kVdTargetState, 0, "Virtual Drive:%02d(Target ID %02d): %s.\n"},
    {msg::kVdCachePolicy, 0, "Adapter %d-VD %d(target id: %d): Cache Policy:"},
    {msg::kVdAccessPolicy, 0, "Adapter %d-VD %d(target id: %d): Access Policy: "},
    {msg::kVdDiskWriteCache, 0, "Adapter %d-VD %d(target id: %d): Disk Write Cache : "},
    {msg::kVdName, 0, "Adapter %d-VD %d(target id: %d): Name: %.15s\n"},
    {msg::kVdSetPropertyFailed, 0, "\nAdapter %d: Set Property Failed on Vd object\n"},
    {msg::kVdSetSuccess, 0, "Set %s on Adapter %d, VD %d (target id: %d) success\n"},
    {msg::kVdSetFailed, 0, "Failed to set %s on Adapter %d, VD %d.\n"},
    {msg::kVdChangeNotSupported, 0, "Change setting of %s on Adapter %d is not supported.\n"},
    {msg::kWriteBackNotYet, 0, "\nSo policy Change to WB will not come into effect immediately\n\n"},
};

}  // namespace

// The name row prints at most 15 characters because of "%.15s". The success row needs a target id
// as its fourth argument, which the failure row does not take.
VX_DEFINE_MESSAGE_FAMILY(LdPropMessages, kRows)
