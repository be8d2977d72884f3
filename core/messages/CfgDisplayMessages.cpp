// The rows of the configuration display; the virtual-drive heading and the
// "Failed to get" line are shared with the virtual-drive information.
#include "core/messages/CfgDisplayMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x35011, 0, "Number of DISK GROUPS: %d\n\n"},
    {0x35012, 0, "%sDISK GROUP: %d\n"},
    {0x35018, 0, "SPAN: %d\n"},
    {0x35019, 0, "%sVirtual Drive Information:\n"},
    {0x3501a, 0, "%sVirtual Drive: %d (Target Id: %d)\n"},
    {0x3501c, 0, "Physical Disk Information:\n"},
    {0x3501d, 0, "Physical Disk: %d\n"},
    {0x3501f, 0, "Adapter: %d\nProduct Name: %.80s\nMemory: %dMB\nBBU: %s\nSerial No: %.32s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(CfgDisplayMessages, kRows)
