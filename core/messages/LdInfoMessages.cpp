// The rows of the virtual-drive information and of the virtual-drive and
// drive listing.
#include "core/messages/LdInfoMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x32002, 0, "Number of Virtual Disks: %d\n"},
    {0x32004, 0, "Adapter %d: No Virtual Drive Configured.\n"},
    {0x32101, 0, "\nAdapter %d -- Virtual Drive Information:\n"},
    {0x32102, 0, "Number of Spans: %d\n"},
    {0x32103, 0, "Span: %d - Number of PDs: %d\n"},
    {0x32104, 0, "PD: %d Information\n"},
    {0x32106, 0, "Number of Dedicated Hot Spares: %d\n"},
    {0x33007, 0, "EnclId - %s SlotId - %d \n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(LdInfoMessages, kRows)
