// Ids of the message rows that BbuMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "BBU status for Adapter: %d\n\n"
inline constexpr uint32_t kBbuStatusHeader = 0x31301;
// "BatteryType: %s\n"
inline constexpr uint32_t kBbuType = 0x31302;
// "Voltage: %d mV\nCurrent: %d mA\nTemperature: %d C\n"
inline constexpr uint32_t kBbuReadings = 0x31303;
// "  Relative State of Charge: %d %%\n  Charger System State: %d\n ..." (types 1, 3, 4, 5)
inline constexpr uint32_t kBbuChargeData = 0x31305;
// "Relative State of Charge: %d %%\nCharger Status: %s\n ..." (type 2)
inline constexpr uint32_t kBbuChargeDataType2 = 0x31306;
// "\nBBU Capacity Info for Adapter: %d\n\n ..."
inline constexpr uint32_t kBbuCapacity = 0x31307;
// "\nBBU Design Info for Adapter: %d\n\n ..."
inline constexpr uint32_t kBbuDesign = 0x31308;
// "\nBBU Properties for Adapter: %d\n\n ..."
inline constexpr uint32_t kBbuProperties = 0x31309;
// "  Voltage                                 : %s\n ..." (the fifteen status-bit lines)
inline constexpr uint32_t kBbuFirmwareStatus = 0x3130a;
// "\n\nGasGuageStatus:\n  Fully Discharged        : %s\n ..."
inline constexpr uint32_t kBbuGasGauge = 0x3130b;
// "  Pack energy             : %d J \n ..." (type 6)
inline constexpr uint32_t kBbuPackData = 0x37213;
// "\nBBU Design Info for Adapter: %d\n\nDate of Manufacture: ..." (type 6)
inline constexpr uint32_t kBbuDesignType6 = 0x37214;
// "%6s Hrs retention with a %s learn cycle and %s service life.\n"
inline constexpr uint32_t kBbuModeLine = 0x37217;
// "Adapter %d: Real Time Scheduling is not supported.\n"
inline constexpr uint32_t kBbuNoRealTimeScheduling = 0x37218;

}  // namespace msg
