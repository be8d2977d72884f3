// Ids of the message rows that AllInOneLogMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kTermLogReadFailed = 0x36006;  // "Error reading firmware term log data.\n"
inline constexpr uint32_t kTermLogTitle = 0x36007;  // "Firmware Term Log Information on controller %d:\n"

}  // namespace msg
