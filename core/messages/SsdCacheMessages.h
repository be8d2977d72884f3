// Ids of the message rows that SsdCacheMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: No Virtual Drive has Preserved Cache Data.\n"
inline constexpr uint32_t kNoPreservedCache = 0x32007;
// "Virtual Drive(Target ID %02d): Doesn't have Preserved Cache Data.\n"
inline constexpr uint32_t kVdWithoutPreservedCache = 0x32008;
// "Virtual Drive(Target ID %02d): Preserved Cache Data Cleared.\n"
inline constexpr uint32_t kPreservedCacheCleared = 0x32009;
// "Virtual Drive(Target ID %02d): Preserved Cache Data Not Cleared.\n"
inline constexpr uint32_t kPreservedCacheNotCleared = 0x3200A;
inline constexpr uint32_t kPreservedCacheTarget = 0x3200B;  // "Virtual Drive(Target ID %02d): %s.\n"
// "Adapter %d: Device at Enclosure - %s, Slot - %d is not Solid State Device.\n"
inline constexpr uint32_t kNotSsd = 0x33307;

}  // namespace msg
