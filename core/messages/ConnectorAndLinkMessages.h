// Ids of the message rows that ConnectorAndLinkMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kPhyInfoReadFailed = 0x3600D;  // "Failed to Get Phy Information on Adapter %d\n"

}  // namespace msg
