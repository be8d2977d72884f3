// The rows of the background operations of virtual drives and their
// progress, the bad-block table clear and the power-saving policy.
#include "core/messages/VdOperationMessages.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"

namespace {

// The start and abort rows end without a newline, so kVdOpSuccess or kVdOpFailed, which open with
// a space, can finish the line: "Start Initialization on Virtual Drive 1 (target id: 3) Success."
// The progress rows take drive, target id, percent and minutes, and %% prints one percent sign: 1,
// 3, 40, 5 gives "VD #1 (target id #3) Complete 40% in 5 Minutes." Argument order differs between
// rows: kVdDataFailed takes the adapter first, while kBgiSetFailed takes a string, the drive and
// then the adapter. kBgiSet and kBgiSetting share one text under two ids, so a change of wording
// belongs in both.
const MessageRow kRows[] = {
    {msg::kVdOpSuccess, 0, " Success.\n"},
    {msg::kVdOpFailed, 0, " Failed.\n"},
    {msg::kCcStart, 0, "Start Check Consistency on Virtual Drive %d (target id: %d)"},
    {msg::kInitStart, 0, "Start Initialization on Virtual Drive %d (target id: %d)"},
    {msg::kCcAbort, 0, "Abort Check Consistency on Virtual Drive %d (target id: %d)"},
    {msg::kInitAbort, 0, "Abort Initialization on Virtual Drive %d (target id: %d)"},
    {msg::kCcProgress, 0, "Check Consistency on VD #%d (target id #%d) Completed %d%% in %d Minutes.\n"},
    {msg::kCcNotRunning, 0, "Check Consistency on VD #%d is not in progress.\n"},
    {msg::kInitProgress, 0, "Initialization on VD #%d (target id #%d) Complete %d%% in %d Minutes.\n"},
    {msg::kInitNotRunning, 0, "Initialization on VD #%d is not in progress.\n"},
    {msg::kBgiProgress, 0,
     "Background Initialization on VD #%d (target id #%d) Complete %d%% in %d Minutes.\n"},
    {msg::kBgiNotRunning, 0, "Background Initialization on VD #%d is not in Progress.\n"},
    {msg::kBgiSetFailed, 0, "Failed to %s Background Initialization on VD %d on Adapter %d\n"},
    {msg::kBgiSet, 0, "Background Initialization is %s on VD %d (target id: %d) on Adapter %d\n"},
    {msg::kProgressHeading, 0, " Progress of Virtual Drives...\n\n\r"},
    {msg::kNoProgressData, 0, " Failed to get progress data for VD %d."},
    {msg::kProgressColumns, 0,
     "  Virtual Drive #              Percent Complete                       Time Elps\n\r"},
    {msg::kBgiSetting, 0, "Background Initialization is %s on VD %d (target id: %d) on Adapter %d\n"},
    {msg::kBgiAbort, 0, "Abort Background Initialization on Virtual Drive %d (target id: %d)"},
    {msg::kVdDataFailed, 0, "Failed to get VD data on Adapter %d, VD %d\n"},
    {msg::kCcOnUninitialized, 0,
     "The virtual disk has not been initialized.  Running a consistency check may result in inconsistent "
     "messages in the log.\n"},
    {msg::kCcNotPossible, 0,
     "Adapter %d: Check Consistency is not possible on Virtual drive %d at this time.\n"},
    {msg::kBbmClearFailed, 0, "\nFailed to Clear BBM log.\n"},
    {msg::kBbmCleared, 0, "\nSuccessfully cleared BBM Log.\n"},
    {msg::kNoBadBlocks, 0, "\nThere is no Bad Block to clear.\n"},
    {msg::kBbmNotSupported, 0, "\nLDBBM Clear is not supported.\n"},
};

}  // namespace

// The rows reach the family in the order written, which is not ascending by id: kVdDataFailed
// (0x32105) follows kBgiAbort (0x3231a).
VX_DEFINE_MESSAGE_FAMILY(VdOperationMessages, kRows)
