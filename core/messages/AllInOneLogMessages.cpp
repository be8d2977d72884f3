// The rows of the all-in-one report.
#include "core/messages/AllInOneLogMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kTermLogReadFailed, 0, "Error reading firmware term log data.\n"},
    {msg::kTermLogTitle, 0, "Firmware Term Log Information on controller %d:\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AllInOneLogMessages, kRows)
