// The rows of the connector-mode, direct drive mapping and link speed
// commands.
#include "core/messages/ConnectorAndLinkMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kPdMappingSet, 0, "Adapter %d: Direct Pd Mapping is Set Successfully. \n"},
    {msg::kPdMappingState, 0, "Adapter %d: Direct Pd Mapping is: %s \n"},
    {msg::kPdMappingNeedsReboot, 0, "This change requires reboot.\n"},
    {msg::kPhyInfoGetFailed, 0, "Failed to Get Phy Information on Adapter %d\n"},
    {msg::kConnectorModeGetFailed, 0, "Adapter %d: Failed to Get Connector Mode. \n"},
    {msg::kConnectorMode, 0, "Adapter %d: Connector %d Mode %s\n"},
    {msg::kConnectorModeSet, 0, "Adapter %d: Set Connector Mode successful.\n"},
    {msg::kConnectorModeSetFailed, 0, "Adapter %d: Failed to Set Connector Mode.\n"},
    {msg::kConnectorOperationFailed, 0, "Adapter %d: Operation Failed.\n"},
    {msg::kConnectorCount, 0, "Adapter %d: Total Connector Count is %d\n"},
    {msg::kNoConnector, 0, "Adapter #%d: No Connector is Found.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(ConnectorAndLinkMessages, kRows)
