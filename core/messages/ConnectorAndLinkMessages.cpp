// The rows of the connector-mode, direct drive mapping and link speed
// commands.
#include "core/messages/ConnectorAndLinkMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for direct drive mapping, connector mode and phy information. Ten of the
// eleven rows carry their id as a bare number, so a search for a name finds just
// kPhyInfoReadFailed; look for the others by value before renumbering one.
const MessageRow kRows[] = {
    {0x31703, 0, "Adapter %d: Direct Pd Mapping is Set Successfully. \n"},
    {0x31704, 0, "Adapter %d: Direct Pd Mapping is: %s \n"},
    {0x31705, 0, "This change requires reboot.\n"},
    {msg::kPhyInfoReadFailed, 0, "Failed to Get Phy Information on Adapter %d\n"},
    {0x3600E, 0, "Adapter %d: Failed to Get Connector Mode. \n"},
    {0x3600F, 0, "Adapter %d: Connector %d Mode %s\n"},
    {0x36010, 0, "Adapter %d: Set Connector Mode successful.\n"},
    {0x36011, 0, "Adapter %d: Failed to Set Connector Mode.\n"},
    {0x36012, 0, "Adapter %d: Operation Failed.\n"},
    {0x36015, 0, "Adapter %d: Total Connector Count is %d\n"},
    {0x36036, 0, "Adapter #%d: No Connector is Found.\n"},
};

}  // namespace

// The family name matches the header and source file names.
VX_DEFINE_MESSAGE_FAMILY(ConnectorAndLinkMessages, kRows)
