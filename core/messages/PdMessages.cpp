// The rows of the physical-drive commands: state changes, locate and the
// missing-drive report.
#include "core/messages/PdMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x33400, 0, "EnclId-%s SlotId-%d state changed to OnLine.\n"},
    {0x33401, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to OffLine.\n"},
    {0x33402, 0, "Adapter: %d: Failed to change PD state at EnclId-%s SlotId-%d.\n"},
    {0x33403, 0, "EnclId-%s SlotId-%d is marked Missing.\n"},
    {0x33404, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to Unconfigured-Good.\n"},
    {0x33406, 0, "Adapter: %d: Physical Device at EnclId-%s SlotId-%d could not be located\n"},
    {0x33407, 0,
     "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Start Command was successfully sent to Firmware \n"},
    {0x33408, 0,
     "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Stop Command was successfully sent to Firmware \n"},
    {0x33500, 0, "    Adapter %d - No Missing Drive is Found.\n"},
    {0x33501, 0, "    Adapter %d - Missing Physical drives\n\n    No.   Array   Row   Size Expected\n"},
    {0x33502, 0, "    %d     %d       %d     %lu MB\n"},
    {0x33606, 0, "Adapter: %d: EnclId-%s SlotId-%d state changed to JBOD.\n"},
    {0x3360A, 0,
     "To prevent data loss and adverse effect on system, please stop all the IOs to this drive.If it is a file "
     "system drive, please unmount it.\n\n use -force option if you are sure to perform this operation\n"},
    {0x37204, 0,
     "The drive cannot be converted from JBOD to Unconfigured Good because, Maximum allowed drive conversion has "
     "been reached. \n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(PdMessages, kRows)
