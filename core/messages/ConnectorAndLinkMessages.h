// Ids of the message rows that ConnectorAndLinkMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: Direct Pd Mapping is Set Successfully. \n"
inline constexpr uint32_t kPdMappingSet = 0x31703;
// "Adapter %d: Direct Pd Mapping is: %s \n"
inline constexpr uint32_t kPdMappingState = 0x31704;
// "This change requires reboot.\n"
inline constexpr uint32_t kPdMappingNeedsReboot = 0x31705;
// "Failed to Get Phy Information on Adapter %d\n"
inline constexpr uint32_t kPhyInfoGetFailed = 0x3600D;
// "Adapter %d: Failed to Get Connector Mode. \n"
inline constexpr uint32_t kConnectorModeGetFailed = 0x3600E;
// "Adapter %d: Connector %d Mode %s\n"
inline constexpr uint32_t kConnectorMode = 0x3600F;
// "Adapter %d: Set Connector Mode successful.\n"
inline constexpr uint32_t kConnectorModeSet = 0x36010;
// "Adapter %d: Failed to Set Connector Mode.\n"
inline constexpr uint32_t kConnectorModeSetFailed = 0x36011;
// "Adapter %d: Operation Failed.\n"
inline constexpr uint32_t kConnectorOperationFailed = 0x36012;
// "Adapter %d: Total Connector Count is %d\n"
inline constexpr uint32_t kConnectorCount = 0x36015;
// "Adapter #%d: No Connector is Found.\n"
inline constexpr uint32_t kNoConnector = 0x36036;

}  // namespace msg
