// Ids of the message rows that AdpSettingsMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "\nInvalid Key: %s\n"
inline constexpr uint32_t kSettingsInvalidKey = 0x31E01;
// "\nFailed to Program the Adapter because of invalid value of key: %s.\n"
inline constexpr uint32_t kSettingsInvalidValue = 0x31E02;

}  // namespace msg
