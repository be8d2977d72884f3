// The rows of the configuration display; the virtual-drive heading and the
// "Failed to get" line are shared with the virtual-drive information.
#include "core/messages/CfgDisplayMessages.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kDiskGroupCount, 0, "Number of DISK GROUPS: %d\n\n"},
    {msg::kDiskGroupHeading, 0, "%sDISK GROUP: %d\n"},
    {msg::kCfgSpanHeading, 0, "SPAN: %d\n"},
    {msg::kCfgVdInfoHeading, 0, "%sVirtual Drive Information:\n"},
    {msg::kVdHeading, 0, "%sVirtual Drive: %d (Target Id: %d)\n"},
    {msg::kCfgPdInfoHeading, 0, "Physical Disk Information:\n"},
    {msg::kCfgPdHeading, 0, "Physical Disk: %d\n"},
    {msg::kCfgAdapterHeader, 0,
     "Adapter: %d\nProduct Name: %.80s\nMemory: %dMB\nBBU: %s\nSerial No: %.32s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(CfgDisplayMessages, kRows)
