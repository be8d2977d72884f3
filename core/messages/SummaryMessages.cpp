// The rows of the summary report.
#include "core/messages/SummaryMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x37200, 0, "                 ProductName       : %s(Bus %d, Dev %d)\n"},
    {0x37201, 0, "                 SAS Address       : %I64x\n"},
    {0x37202, 0, "                 FW Package Version: %.96s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(SummaryMessages, kRows)
