// Ids of the message rows that MonitoringMessages.cpp defines and the program
// prints by name: the advanced event capture's settings.
// A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kAecEventsToCapture = 0x37207;  // "Number of events to capture : %d \n"
inline constexpr uint32_t kAecEventsCaptured = 0x37208;   // "Number of events captured in buffer : %d \n"
inline constexpr uint32_t kAecSegments = 0x37209;         // "Number of segments in buffer : %d \n"
inline constexpr uint32_t kAecHostMask = 0x3720A;         // "Host filter mask : %d \n"
inline constexpr uint32_t kAecFirmwareMask = 0x3720B;     // "Firmware filter mask : %d \n"
inline constexpr uint32_t kAecEnabled = 0x3720D;          // "AEC enabled : %s \n"
inline constexpr uint32_t kAecState = 0x3720E;            // "Advanced Event Capture : %s \n"
inline constexpr uint32_t kAecMode = 0x3720F;             // "Capture Mode : %s \n"

}  // namespace msg
