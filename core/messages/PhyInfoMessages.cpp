// The rows of the PHY information and PHY error counter commands.
#include "core/messages/PhyInfoMessages.h"

#include "core/MessageTable.h"

namespace {

// The table supplies the lines of a PHY report: headings, identity, and one line for each error
// counter. The counter labels are padded so that their colons line up, which a new label should
// keep.
const MessageRow kRows[] = {
    {msg::kPhyInfoHeader, 0, "    Phy %d Information:\n"},
    {msg::kPhyInvalidDwords, 0, "Invalid DWord Count           : %d \n"},
    {msg::kPhyDisparityErrors, 0, "Running Disparity Error Count : %d \n"},
    {msg::kPhyDwordSyncLosses, 0, "Loss of DWord Synch Count     : %d \n"},
    {msg::kPhyResetProblems, 0, "Phy Reset problem Count       : %d \n"},
    {msg::kPhyErrorsHeading, 0, "Phy No: %d \n"},
    {msg::kPhyErrorCountersFailed, 0,
     "Adapter #%d: Failed to perform Display Phy Error Counters operation.\n"},
    {msg::kPhyIdentifierAndType, 0, "    Phy Identifier: %d\n    Device Type   : %s\n"},
    {msg::kPhySasAddress, 0, "    SAS Address   : 0x%.16I64X\n"},
    {msg::kPhyDisabled, 0, "Phy No. %d is Disabled.\n"},
};

}  // namespace

// kPhySasAddress uses I64, the Microsoft runtime's 64-bit length prefix, so it needs a full 64-bit
// value. The precision .16 pads with zeros: 0x1A prints as 0x000000000000001A.
VX_DEFINE_MESSAGE_FAMILY(PhyInfoMessages, kRows)
