// The rows of the physical-drive commands: state changes, locate, the
// missing-drive report and drive firmware download.
#include "core/messages/PdMessages.h"

#include "core/MessageTable.h"

namespace {

// The table turns ids into printf-style texts for drive state changes, locating, missing drives
// and firmware download. Argument order differs between rows: most start with the adapter number,
// kPdOnline and kPdMarkedMissing take none, and the two firmware download rows want it last, after
// enclosure and slot. Swapping an adapter integer with the enclosure string would make %s read a
// number as a pointer.
const MessageRow kRows[] = {
    {msg::kPdOnline, 0, "EnclId-%s SlotId-%d state changed to OnLine.\n"},
    {msg::kPdOffline, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to OffLine.\n"},
    {msg::kPdStateChangeFailed, 0, "Adapter: %d: Failed to change PD state at EnclId-%s SlotId-%d.\n"},
    {msg::kPdMarkedMissing, 0, "EnclId-%s SlotId-%d is marked Missing.\n"},
    {msg::kPdUnconfiguredGood, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to Unconfigured-Good.\n"},
    {msg::kPdLocateFailed, 0, "Adapter: %d: Physical Device at EnclId-%s SlotId-%d could not be located\n"},
    {msg::kPdLocateStarted, 0,
     "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Start Command was successfully sent to Firmware \n"},
    {msg::kPdLocateStopped, 0,
     "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Stop Command was successfully sent to Firmware \n"},
    {msg::kPdNotSataBridge, 0, "Adapter %d: Device at Enclosure - %s, Slot - %d is not SAS SATA Bridge .\n"},
    {msg::kNoMissingPd, 0, "    Adapter %d - No Missing Drive is Found.\n"},
    {msg::kMissingPdHeader, 0,
     "    Adapter %d - Missing Physical drives\n\n    No.   Array   Row   Size Expected\n"},
    {msg::kMissingPdRow, 0, "    %d     %d       %d     %lu MB\n"},
    {msg::kPdFwDownloadNotAllowed, 0,
     "Firmware Download on Device at Enclosure - %s, Slot - %d in Adapter %d is not allowed\n"},
    {msg::kPdFwDownloadFailed, 0,
     "Firmware Download on Device at Enclosure - %s, Slot - %d in Adapter %d Failed \n"},
    {msg::kPdJbod, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to JBOD.\n"},
    {msg::kJbodNeedsForce, 0,
     "To prevent data loss and adverse effect on system, please stop all the IOs to this drive.If it is a file "
     "system drive, please unmount it.\n\n use -force option if you are sure to perform this operation\n"},
    {msg::kNoMoreJbodConversions, 0,
     "The drive cannot be converted from JBOD to Unconfigured Good because, Maximum allowed drive conversion has "
     "been reached. \n"},
};

}  // namespace

// The missing-drive report is built from two rows: kMissingPdHeader prints the column titles once,
// then kMissingPdRow takes number, array, row and size for a drive. Their spacing belongs
// together, so change both at once. The size is %lu, which needs an unsigned long, a type whose
// width varies by platform.
VX_DEFINE_MESSAGE_FAMILY(PdMessages, kRows)
