// Ids of the message rows that CcScheduleMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: Failed to get scheduled CC information.\n"
inline constexpr uint32_t kCcSchedInfoFailed = 0x31B20;
// "Operation Mode: %s\n"
inline constexpr uint32_t kCcSchedInfoMode = 0x31B21;
// "Execution Delay: %s\n"
inline constexpr uint32_t kCcSchedInfoDelay = 0x31B22;
// "Next start time: %0.2d/%0.2d/%0.4d, %0.2d:00:00\n"
inline constexpr uint32_t kCcSchedInfoStart = 0x31B23;
// "Current State: %s\n"
inline constexpr uint32_t kCcSchedInfoState = 0x31B24;
// "Number of iterations: %lu\n"
inline constexpr uint32_t kCcSchedInfoIterations = 0x31B25;
// "Number of VD completed: %d\n"
inline constexpr uint32_t kCcSchedInfoVdsCompleted = 0x31B26;
// "Excluded VDs          : "
inline constexpr uint32_t kCcSchedInfoExcluded = 0x31B27;
// "Input mode is invalid.\n"
inline constexpr uint32_t kCcSchedModeInvalid = 0x31B28;
// "Adapter %d: Failed to set scheduled CC mode.\n"
inline constexpr uint32_t kCcSchedModeFailed = 0x31B29;
// "Adapter %d: Scheduled CC mode is set to %s.\n"
inline constexpr uint32_t kCcSchedModeSet = 0x31B2A;
// "Adapter %d: Failed to set scheduled CC start time.\n"
inline constexpr uint32_t kCcSchedStartFailed = 0x31B2B;
// "Adapter %d: Scheduled CC start time is set.\n"
inline constexpr uint32_t kCcSchedStartSet = 0x31B2C;
// "Adapter %d: Failed to set scheduled CC execution delay.\n"
inline constexpr uint32_t kCcSchedDelayFailed = 0x31B2D;
// "Adapter %d: Scheduled CC execution delay is set to %s.\n"
inline constexpr uint32_t kCcSchedDelaySet = 0x31B2E;
// "Adapter %d: Scheduled Chceck Consistency is not supported.\n"
inline constexpr uint32_t kCcSchedNotSupported = 0x31B2F;

}  // namespace msg
