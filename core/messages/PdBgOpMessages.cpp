// The rows of the background operations of drives: clear, rebuild,
// copyback and secure erase, and their progress displays.
#include "core/messages/PdBgOpMessages.h"

#include "core/MessageTable.h"

namespace {

// Each row ties a message id from the header to a printf-style text, so a caller supplies an id
// plus values and the wording stays here. Those values must match the placeholders in number,
// order and type. An enclosure is text (%s), while slots, virtual drives, percentages and minutes
// are integers (%d). The clear and rebuild rows take no adapter number, but most drive erase rows
// want it first. In the progress rows %% prints one percent sign: "252", 3, 40 and 12 give "Clear
// Progress on Device at Enclosure 252, Slot 3 Completed 40% in 12 Minutes."
const MessageRow kRows[] = {
    {msg::kPdInvalidSequence, 0, "Invalid sequence number was provided.\n"},
    {msg::kPdProgressColumns, 0,
     "  Enclosure:Slot               Percent Complete                       Time Elps\n\r"},
    {msg::kPdNotClearing, 0, "Device(Encl-%s Slot-%d) is not in clear process\n"},
    {msg::kPdClearProgress, 0,
     "Clear Progress on Device at Enclosure %s, Slot %d Completed %d%% in %d Minutes.\n"},
    {msg::kPdClearStarted, 0, "Started clear progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdClearStartFailed, 0, "Failed to start clear progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdClearStopped, 0, "Stopped clear progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdClearStopFailed, 0, "Failed to stop clear progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdClearHeading, 0, "\n      Clear progress of physical drives...\n\n\r"},
    {msg::kPdNotRebuilding, 0, "Device(Encl-%s Slot-%d) is not in rebuild process\n"},
    {msg::kPdRebuildProgress, 0,
     "Rebuild Progress on Device at Enclosure %s, Slot %d Completed %d%% in %d Minutes.\n"},
    {msg::kPdRebuildStarted, 0, "Started rebuild progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdCannotRebuild, 0, "Cannot Rebuild Physical Drive at Enclosure - %s, Slot - %d.\n"},
    {msg::kPdRebuildStopped, 0, "Stopped rebuild progress on device(Encl-%s Slot-%d)\n"},
    {msg::kPdNotInRebuildState, 0, "Device at Enclosure - %s, Slot - %d is not in Rebuild state.\n"},
    {msg::kPdRebuildHeading, 0, "\n      Rebuild progress of physical drives...\n\n\r"},
    {msg::kPdCopybackProgress, 0,
     "Copyback Progress on Device at Enclosure %s, Slot %d Completed %d%% in %d Minutes.\n"},
    {msg::kPdCopybackStartFailed, 0, "Cannot Start Copyback on specified Physical Drive.\n"},
    {msg::kPdNotCopyingBack, 0, "Physical Drive is not in Copyback state.\n"},
    {msg::kPdCopybackStarted, 0, "Started Copyback Operation Successfully. \n"},
    {msg::kPdCopybackStopped, 0, "Stopped Copyback Operation Successfully. \n"},
    {msg::kPdCopybackHeading, 0, "\n      Copyback Progress of Physical Drive...\n\n\r"},
    {msg::kPdInvalidDrives, 0, "Invalid Physical drive(s) specified.\n"},
    {msg::kPdEraseWrongState, 0,
     "Adapter: %d: Physical Device at EnclId-%s SlotId-%d is not in appropriate state to start the requested "
     "operation\n"},
    {msg::kPdEraseStartFailed, 0,
     "Adapter: %d: Failed to start Secure Erase on Physical Device at EnclId-%s SlotId-%d \n"},
    {msg::kPdEraseStopFailed, 0,
     "Adapter: %d: Failed to stop Secure Erase on Physical Device at EnclId-%s SlotId-%d \n"},
    {msg::kPdEraseStarted, 0,
     "Adapter %d: Secure Erase is started on Physical Device at EnclId-%s SlotId-%d.\n"},
    {msg::kPdEraseStopped, 0,
     "Adapter %d: Secure Erase is stopped on Physical Device at EnclId-%s SlotId-%d.\n"},
    {msg::kPdEraseProgressFailed, 0,
     "Adapter: %d: Failed to get Secure Erase progress on Physical Device at EnclId-%s SlotId-%d \n"},
    {msg::kPdNotErasing, 0, "Secure Erase is not in progress on Device(Encl-%s Slot-%d)\n"},
    {msg::kPdEraseProgress, 0,
     "Secure Erase Progress on Device at Enclosure %s, Slot %d Completed %d%% in %d Minutes.\n"},
    {msg::kPdEraseNotStoppable, 0,
     "Adapter: %d: Secure Erase can not be stopped on Physical Device at EnclId-%s SlotId-%d \n"},
    {msg::kPdEraseHeading, 0, "\n      Secure Erase progress on physical drives...\n\n\r"},
    {msg::kVdEraseWrongState, 0,
     "Adapter: %d: Virtual Drive %d is not in appropriate state to start the requested operation\n"},
    {msg::kVdEraseNotAllowed, 0, "Adapter: %d: Failed to start Secure Erase on Virtual Drive %d \n"},
    {msg::kVdEraseStartFailed, 0, "Adapter: %d: Failed to start Secure Erase on Virtual Drive %d \n"},
    {msg::kVdEraseStarted, 0, "Adapter %d: Secure Erase is started on Virtual Drive %d.\n"},
    {msg::kVdEraseNotStoppable, 0, "Adapter: %d: Secure Erase can not be stopped on Virtual Drive %d \n"},
    {msg::kVdEraseStopFailed, 0, "Adapter: %d: Failed to stop Secure Erase on Virtual Drive %d \n"},
    {msg::kVdEraseStopped, 0, "Adapter %d: Secure Erase is stopped on Virtual Drive %d.\n"},
    {msg::kVdNotErasing, 0, "Secure Erase on VD #%d is not in progress.\n"},
    {msg::kVdEraseProgress, 0, "Secure Erase on VD #%d (target id #%d) Completed %d%% in %d Minutes.\n"},
    {msg::kVdEraseProgressFailed, 0,
     "Adapter: %d: Failed to get Secure Erase progress on Virtual Drive %d \n"},
};

}  // namespace

// This line must follow the array it names and is the one use of kRows here. The unnamed namespace
// keeps that name private, so other message files can have their own kRows without a clash at link
// time. Rows are grouped by operation, not sorted by id: 0x36057 stands before 0x3360B, so nothing
// may assume ascending ids. kVdEraseNotAllowed and kVdEraseStartFailed print identical text under
// 0x3700B and 0x3700C, so only the id tells the two cases apart. kVdEraseProgress takes four
// integers: drive number, target id, percent, minutes.
VX_DEFINE_MESSAGE_FAMILY(PdBgOpMessages, kRows)
