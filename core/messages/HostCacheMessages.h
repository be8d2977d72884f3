// Ids of the message rows that HostCacheMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
// The internal error of the host cache is the general kInternalError.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kHcDriverNotLoaded = 0x37219;    // "\n Orbisync driver not loaded. \n"
inline constexpr uint32_t kHcAlreadyConfigured = 0x3721B;  // "\n Device \"%s\" is already configured. \n"
// "\n Cache device \"%s\" has filesystem / MBR / LVM / root / swap. \n ..."
inline constexpr uint32_t kHcDeviceHasData = 0x3721C;
inline constexpr uint32_t kHcDeviceNotValid = 0x3721D;  // "\n Device \"%s\" is not valid. \n"
// "\n Maximum cache device limit or cache capacity reached. \n"
inline constexpr uint32_t kHcCacheLimitReached = 0x3721E;
// "\n VDs configured, unable to remove cache device \"%s\". \n ..."
inline constexpr uint32_t kHcVdsConfigured = 0x3721F;
// "\n No cache device configured. Configure cache device before configuring VD. \n"
inline constexpr uint32_t kHcNoCacheDevice = 0x37220;
inline constexpr uint32_t kHcVdLimitReached = 0x37221;    // "\n Maximum VD limit reached. \n"
inline constexpr uint32_t kHcDeviceChanged = 0x37222;     // "\n Device \"%s\" %s successfully. \n"
inline constexpr uint32_t kHcDevice = 0x37223;            // "\n Vendor: %s\n Model: %s\n ..."
inline constexpr uint32_t kHcDeviceConfigured = 0x37224;  // the same with "Configured: %s"
inline constexpr uint32_t kHcConfigInfo = 0x37225;        // "\n Orbisync Version Number ..."
inline constexpr uint32_t kHcPerfStats = 0x37226;         // "\n Name of the Cache Group : %s ..."
inline constexpr uint32_t kHcCleared = 0x37227;           // "\n Clear configuration succeeded. \n"
inline constexpr uint32_t kHcNotConfigured = 0x37228;     // "\n Device %s not configured. \n"
inline constexpr uint32_t kHcDeviceBusy = 0x3722A;        // "\n Device %s Busy. \n"
// "\n Identified foreign cache device. \n ..."
inline constexpr uint32_t kHcForeignCacheDevice = 0x3722B;

}  // namespace msg
