// Ids of the message rows that AdapterInfoMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// The full controller report.
inline constexpr uint32_t kAllInfoVersionsTitle = 0x31100;    // "    Versions\n"
inline constexpr uint32_t kAllInfoProductSerial = 0x31101;    // "Product Name    : %.80s\nSerial No ..."
inline constexpr uint32_t kAllInfoPackageBuild = 0x31102;     // "FW Package Build: %.96s\n"
inline constexpr uint32_t kAllInfoPciTitle = 0x31103;         // "PCI Info\n"
inline constexpr uint32_t kAllInfoPciIds = 0x31104;           // "Controller Id\t: %.4x\nVendor Id ..."
inline constexpr uint32_t kAllInfoHwConfigTitle = 0x31105;    // "HW Configuration\n"
inline constexpr uint32_t kAllInfoHardware = 0x31106;         // "BBU              : %s\nAlarm ..."
inline constexpr uint32_t kAllInfoHostInterface = 0x31107;    // "Host Interface  : %s\n\n"
inline constexpr uint32_t kAllInfoDeviceInterface = 0x31108;  // "Device Interface  : %s\n\n"
inline constexpr uint32_t kAllInfoSasAddress = 0x31109;       // "SAS Address      : %I64x\n"
inline constexpr uint32_t kAllInfoSettingsTitle = 0x3110B;    // "Settings\n"
inline constexpr uint32_t kAllInfoRates = 0x3110C;            // "Predictive Fail Poll Interval ..."
inline constexpr uint32_t kAllInfoSpinupAndModes = 0x3110D;
inline constexpr uint32_t kAllInfoEccAndSpares = 0x3110E;
inline constexpr uint32_t kAllInfoCapabilitiesTitle = 0x3110F;  // "Capabilities\n"
// "RAID Level Supported             : %s\nSupported Drives                 : %s\n\n"
inline constexpr uint32_t kAllInfoLevelsAndDrives = 0x31110;
inline constexpr uint32_t kAllInfoStatusTitle = 0x31111;     // "Status\n"
inline constexpr uint32_t kAllInfoEccBucketCount = 0x31112;  // "ECC Bucket Count                 : %d\n\n"
inline constexpr uint32_t kAllInfoCurrentTime = 0x31113;     // "Current Time                     : %s\n"
inline constexpr uint32_t kAllInfoRevision = 0x36020;        // "Revision No     : %.8s\n"
inline constexpr uint32_t kAllInfoMfgDate = 0x36021;         // "Mfg. Date       : %.2d/%.2d/%.2d\n"
inline constexpr uint32_t kAllInfoReworkDate = 0x36022;      // "Rework Date     : %.2d/%.2d/%.2d\n"
inline constexpr uint32_t kAllInfoMfgDataTitle = 0x36023;    // "    Mfg. Data\n"
inline constexpr uint32_t kAllInfoBatteryFru = 0x36024;      // "Battery FRU     : %.8s\n"
inline constexpr uint32_t kAllInfoBackplane = 0x36055;       // "Auto Detect BackPlane Enabled    : %s\n"
inline constexpr uint32_t kAllInfoLoadBalance = 0x36060;     // "Load Balance Mode                : %s\n"
inline constexpr uint32_t kAllInfoSecurity = 0x36065;
inline constexpr uint32_t kAllInfoCachePreserved = 0x36079;  // "Any Offline VD Cache Preserved   : %s\n"
inline constexpr uint32_t kAllInfoBootWithPreservedCache =
    0x3607A;                                                      // "Allow Boot with Preserved Cache  : %s\n"
inline constexpr uint32_t kAllInfoOnlineResetDisabled = 0x3607B;  // "Disable Online Controller Reset  : %s\n"
inline constexpr uint32_t kAllInfoLocateByActivity = 0x37206;     // "Use disk activity for locate     : %s\n"

// The drive counts.
inline constexpr uint32_t kVdCountLine =
    0x32003;  // " Number of Virtual Drives Configured on Adapter %d: %d\n"
inline constexpr uint32_t kPdCountFailed = 0x33001;  // "Adapter %d: Failed to get PD Count\n"
inline constexpr uint32_t kPdCountLine = 0x33003;    // " Number of Physical Drives on Adapter %d: %d\n"

}  // namespace msg
