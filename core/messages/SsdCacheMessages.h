// Ids of the message rows that SsdCacheMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Virtual Drive:%02d(Target ID %02d): %s.\n"
inline constexpr uint32_t kPreservedCacheVd = 0x32006;
// "Adapter %d: No Virtual Drive has Preserved Cache Data.\n"
inline constexpr uint32_t kNoPreservedCache = 0x32007;
// "Virtual Drive(Target ID %02d): Doesn't have Preserved Cache Data.\n"
inline constexpr uint32_t kVdWithoutPreservedCache = 0x32008;
// "Virtual Drive(Target ID %02d): Preserved Cache Data Cleared.\n"
inline constexpr uint32_t kPreservedCacheCleared = 0x32009;
// "Virtual Drive(Target ID %02d): Preserved Cache Data Not Cleared.\n"
inline constexpr uint32_t kPreservedCacheNotCleared = 0x3200A;
inline constexpr uint32_t kPreservedCacheTarget = 0x3200B;  // "Virtual Drive(Target ID %02d): %s.\n"
// "Set %s on Adapter %d, VD %d (target id: %d) success\n"
inline constexpr uint32_t kVdSetSuccess = 0x32405;
inline constexpr uint32_t kVdSetFailed = 0x32406;  // "Failed to set %s on Adapter %d, VD %d.\n"
// "Adapter %d: Device at Enclosure - %s, Slot - %d is not Solid State Device.\n"
inline constexpr uint32_t kNotSsd = 0x33307;

}  // namespace msg
