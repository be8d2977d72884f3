// The rows of the summary report.
#include "core/messages/SummaryMessages.h"

#include "core/MessageTable.h"

namespace {

// %I64x is the Microsoft form for a 64-bit hex value, so kSummarySasAddress needs a 64-bit
// argument. %.96s stops after 96 characters.
const MessageRow kRows[] = {
    {msg::kSummaryProductName, 0, "                 ProductName       : %s(Bus %d, Dev %d)\n"},
    {msg::kSummarySasAddress, 0, "                 SAS Address       : %I64x\n"},
    {msg::kSummaryPackageVersion, 0, "                 FW Package Version: %.96s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(SummaryMessages, kRows)
