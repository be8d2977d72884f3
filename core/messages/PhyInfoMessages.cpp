// The rows of the PHY information and PHY error counter commands.
#include "core/messages/PhyInfoMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x3600C, 0, "    Phy %d Information:\n"},
    {0x36030, 0, "Invalid DWord Count           : %d \n"},
    {0x36031, 0, "Running Disparity Error Count : %d \n"},
    {0x36032, 0, "Loss of DWord Synch Count     : %d \n"},
    {0x36033, 0, "Phy Reset problem Count       : %d \n"},
    {0x36034, 0, "Phy No: %d \n"},
    {0x36035, 0, "Adapter #%d: Failed to perform Display Phy Error Counters operation.\n"},
    {0x36038, 0, "    Phy Identifier: %d\n    Device Type   : %s\n"},
    {0x36039, 0, "    SAS Address   : 0x%.16I64X\n"},
    {0x36040, 0, "Phy No. %d is Disabled.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(PhyInfoMessages, kRows)
