// Ids of the message rows that LdPropMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kVdTargetState = 0x32006;  // "Virtual Drive:%02d(Target ID %02d): %s.\n"
inline constexpr uint32_t kVdCachePolicy = 0x32400;  // "Adapter %d-VD %d(target id: %d): Cache Policy:"
// "Adapter %d-VD %d(target id: %d): Access Policy: "
inline constexpr uint32_t kVdAccessPolicy = 0x32401;
// "Adapter %d-VD %d(target id: %d): Disk Write Cache : "
inline constexpr uint32_t kVdDiskWriteCache = 0x32402;
inline constexpr uint32_t kVdName = 0x32403;  // "Adapter %d-VD %d(target id: %d): Name: %.15s\n"
// "\nAdapter %d: Set Property Failed on Vd object\n"
inline constexpr uint32_t kVdSetPropertyFailed = 0x32404;
// "Set %s on Adapter %d, VD %d (target id: %d) success\n"
inline constexpr uint32_t kVdSetSuccess = 0x32405;
inline constexpr uint32_t kVdSetFailed = 0x32406;  // "Failed to set %s on Adapter %d, VD %d.\n"
// "Change setting of %s on Adapter %d is not supported.\n"
inline constexpr uint32_t kVdChangeNotSupported = 0x32407;
// "\nSo policy Change to WB will not come into effect immediately\n\n"
inline constexpr uint32_t kWriteBackNotYet = 0x3240d;

}  // namespace msg
