// The rows of the BIOS options and boot drive commands.
#include "core/messages/BootOptionsMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x30022, 0, "\nAdapter #%d: Failed to initialize RM\n"},
    {0x31402, 0, "BIOS is %s on Adapter %d.\n"},
    {0x31403, 0, "BIOS is Already %s on Adapter %d.\n"},
    {0x31404, 0, "Failed to %s BIOS on Adapter %d.\n"},
    {0x31405, 0, "BIOS on Adapter %d is %s.\n"},
    {0x31406, 0, "    BIOS will %s error.\n"},
    {0x31407, 0, "BIOS is set to %s on Adapter %d.\n"},
    {0x31408, 0, "Failed to set BIOS to %s on Adapter %d.\n"},
    {0x31501, 0, "Adapter %d: Boot Virtual Drive - #%d (target id - %d).\n"},
    {0x31502, 0, "Adapter %d: Failed to get Boot Virtual Drive.\n"},
    {0x31503, 0, "Boot Virtual Drive is set to #%d (target id #%d) on Adapter %d\n"},
    {0x31504, 0, "Failed to set Boot Virtual Drive on Adapter %d\n"},
    {0x31505, 0, "Adapter %d: No Virtual drive or Physical Drive is configured as boot drive.\n"},
    {0x31506, 0, "Adapter %d: Failed to get Boot Physical Drive.\n"},
    {0x31507, 0, "Adapter %d: Physical Device at Enclosure - %s, Slot - %d is not a JBOD disk .\n"},
    {0x31508, 0, "Boot Virtual Drive is unset to #%d (target id #%d) on Adapter %d\n"},
    {0x31509, 0, "Failed to unset Boot Virtual Drive on Adapter %d\n"},
    {0x33607, 0, "Failed to set Boot Physical Drive on Adapter %d\n"},
    {0x33608, 0, "Boot Physical drive is successfully set on Adapter %d\n"},
    {0x33609, 0, "Adapter %d: Boot Physical Drive -- EnclId- %d Slotid - %d.\n"},
    {0x33616, 0, "Failed to unset Boot Physical Drive on Adapter %d\n"},
    {0x33617, 0, "Boot Physical drive is successfully unset on Adapter %d\n"},
    {0x37136, 0, "Auto Select Boot is %s on Adapter %d.\n"},
    {0x37137, 0, "Auto select Boot is already %s on Adapter %d.\n"},
    {0x37138, 0, "Auto select Boot on Adapter %d is %s.\n"},
    {0x37139, 0, "Failed to %s Auto select Boot on Adapter %d.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(BootOptionsMessages, kRows)
