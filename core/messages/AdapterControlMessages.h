// Ids of the message rows that AdapterControlMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: AutoRebuild is %s.\n"
inline constexpr uint32_t kAutoRebuildState = 0x31400;
// "\nAdapter %d:\n    Date: %.2d/%.2d/%.4d\n    Time: %.2d:%.2d:%.2d\n"
inline constexpr uint32_t kControllerDateTime = 0x31F01;
// "New date/time is set on Adapter %d\n"
inline constexpr uint32_t kDateTimeSet = 0x31F02;
// "Adapter %d: ShutDown Successfully\n"
inline constexpr uint32_t kShutDownDone = 0x31F03;
// "Adapter %d: Failed to ShutDown\n"
inline constexpr uint32_t kShutDownFailed = 0x31F04;

}  // namespace msg
