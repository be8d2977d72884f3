// Ids of the message rows that PatrolReadMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: Patrol Read Mode is set to %s.\n"
inline constexpr uint32_t kPrModeSet = 0x31B00;
// "Adapter %d: Failed to set Patrol Read Mode\n"
inline constexpr uint32_t kPrModeFailed = 0x31B01;
// "Adapter %d: Patrol Read is started.\n"
inline constexpr uint32_t kPrStarted = 0x31B02;
// "Adapter %d: Failed to start Patrol Read.\n"
inline constexpr uint32_t kPrStartFailed = 0x31B03;
// "Adapter %d: Patrol Read is stopped.\n"
inline constexpr uint32_t kPrStopped = 0x31B04;
// "Adapter %d: Failed to stop Patrol Read.\n"
inline constexpr uint32_t kPrStopFailed = 0x31B05;
// "Adapter %d: Patrol Read Information:\n\n"
inline constexpr uint32_t kPrInfoTitle = 0x31B06;
// "Patrol Read Mode: %s\n"
inline constexpr uint32_t kPrInfoMode = 0x31B07;
// "Patrol Read Execution Delay: %s\n"
inline constexpr uint32_t kPrInfoDelayText = 0x31B08;
// "Patrol Read Execution Delay: %d hours\n"
inline constexpr uint32_t kPrInfoDelayHours = 0x31B09;
// "Number of iterations completed: %lu \n"
inline constexpr uint32_t kPrInfoIterations = 0x31B0A;
// "Current State: %s\n"
inline constexpr uint32_t kPrInfoState = 0x31B0B;
// "Adapter %d: Number of PDs completed: %d\n"
inline constexpr uint32_t kPrInfoPdsCompleted = 0x31B0C;
// "Adapter %d: Patrol Read Execution Delay is set to %s.\n"
inline constexpr uint32_t kPrDelaySet = 0x31B0D;
// "Adapter %d: Failed to set Patrol Read Execution Delay Value.\n"
inline constexpr uint32_t kPrDelayFailed = 0x31B0F;
// "Patrol Read on SSD Devices: %s\n"
inline constexpr uint32_t kPrInfoSsd = 0x31B10;
// "Adapter %d: Patrol Read on SSD devices is set to %s.\n"
inline constexpr uint32_t kPrSsdSet = 0x31B11;
// "Adapter %d: Failed to set Patrol Read on SSD devices\n"
inline constexpr uint32_t kPrSsdFailed = 0x31B12;
// "Adapter %d: Patrol Read can't be started, as PDs are either not ONLINE, or are in a VD with an acti..."
inline constexpr uint32_t kPrNothingToPatrol = 0x31B13;
// "Adapter %d: Failed to set Patrol Read start time.\n"
inline constexpr uint32_t kPrStartTimeFailed = 0x31B14;
// "Adapter %d: Patrol Read start time is set.\n"
inline constexpr uint32_t kPrStartTimeSet = 0x31B15;
// "Adapter %d: Failed to set  max concurrent PD value for Patrol Read.\n"
inline constexpr uint32_t kPrMaxPdsFailed = 0x31B16;
// "Adapter %d: max concurrent PD value for Patrol Read is set.\n"
inline constexpr uint32_t kPrMaxPdsSet = 0x31B17;

}  // namespace msg
