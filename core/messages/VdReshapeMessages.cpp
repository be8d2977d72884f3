// The rows of reconstruction, expansion in place and mirrors of virtual
// drives.
#include "core/messages/VdReshapeMessages.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"

namespace {

// The two rows on whether expansion is possible each print a blank line, a drive line and a padded
// result line; the padding keeps their colon in one column with the two size rows, so a changed
// label needs new padding. The sizes are %s, so callers format them as text first. The expansion
// result rows take the drive before the adapter: 2, 0 gives "Expansion of Virtual Drive 2 on
// Adapter 0 Success." kReconHeading has no newline, so whatever prints next continues its line.
const MessageRow kRows[] = {
    {msg::kReconProgress, 0, "Reconstruction on VD #%d (target id #%d) Completed %d%% in %d Minutes.\n"},
    {msg::kReconNotRunning, 0, "Reconstruction on VD #%d is not in Progress.\n"},
    {msg::kReconStarted, 0, "Start Reconstruction of Virtual Drive Success.\n"},
    {msg::kReconFailed, 0, "Failed to Start Reconstruction of Virtual Drive.\n"},
    {msg::kReconHeading, 0, "  Reconstruction"},
    {msg::kExpansionPossible, 0,
     "\nVirtual Disk: %d (Target Id: %d)\nExpansion                                                     : "
     "Possible\n"},
    {msg::kExpansionNotPossible, 0,
     "\nVirtual Disk: %d (Target Id: %d)\nExpansion                                                     : Not "
     "Possible\n"},
    {msg::kGrowWithinArray, 0, "Size available to grow within Array                           : %s\n"},
    {msg::kGrowWithinDisks, 0, "Size available to grow within Disks that belong to the Array  : %s\n"},
    {msg::kOceNotSupported, 0, "Online Capacity Expansion without adding drives is not supported\n"},
    {msg::kExpansionDone, 0, "Expansion of Virtual Drive %d on Adapter %d Success.\n"},
    {msg::kExpansionFailed, 0, "Failed to Expand Virtual Drive %d on adapter %d.\n"},
    {msg::kExpansionNotAllowed, 0, "Expansion of Virtual Drive %d on Adapter %d is not Allowed.\n"},
    {msg::kExpansionNoSpace, 0,
     "Expansion of Virtual Drive %d on Adapter %d is not possible due to space limitation.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(VdReshapeMessages, kRows)
