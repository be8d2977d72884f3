// Ids of the message rows that ForeignCfgMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kNoVdList = 0x30025;      // "Failed to get Virtual Drive list\n"
inline constexpr uint32_t kCfgPdMissing = 0x3501E;  // "This Physical Disk is Missing.\n"
inline constexpr uint32_t kNoForeignConfig =
    0x35031;  // "There is no foreign configuration on controller %d.\n"
inline constexpr uint32_t kForeignConfigCount =
    0x35032;  // "There are %d foreign configuration(s) on controller %d.\n"
inline constexpr uint32_t kForeignConfigAbsent = 0x35033;  // "Foreign configuration %d does not exist on ..."
inline constexpr uint32_t kForeignConfigUnread = 0x35034;  // "Failed to get foreign configuration %d on ..."
inline constexpr uint32_t kForeignConfigHeading = 0x35035;   // "Foreign configuration %d on controller %d:\n"
inline constexpr uint32_t kForeignPreviewHeading = 0x35036;  // "... %d on controller %d(after import):\n"
inline constexpr uint32_t kForeignImportFailed = 0x35037;  // "Failed to import foreign configuration %d ..."
inline constexpr uint32_t kForeignImported = 0x35038;      // "Foreign configuration %d is imported on ..."
inline constexpr uint32_t kForeignClearFailed = 0x35039;   // "Failed to clear Foreign configuration %d ..."
inline constexpr uint32_t kForeignCleared = 0x3503A;       // "Foreign configuration %d is cleared on ..."
inline constexpr uint32_t kForeignAllImportFailed =
    0x3503B;                                              // "Failed to import foreign configuration on ..."
inline constexpr uint32_t kForeignAllImported = 0x3503C;  // "Foreign configuration is imported on ..."
inline constexpr uint32_t kForeignAllUnread = 0x3503D;    // "Failed to get Foreign configuration on ..."
inline constexpr uint32_t kForeignAllPreviewHeading =
    0x3503E;  // "Foreign configuration on controller %d(After import):\n"
inline constexpr uint32_t kImportTooManyVds = 0x35060;  // "... Exceeded number of virtual disks allowed. ..."
inline constexpr uint32_t kImportUnsupportedLevel = 0x35061;  // "... Un-supported RAID level. ..."
inline constexpr uint32_t kImportOutdatedData = 0x35062;      // "... Outdated drive data. ..."
inline constexpr uint32_t kImportPossiblyOutdated =
    0x35063;  // "Import warning: Possible outdated drive data. ..."
inline constexpr uint32_t kImportConflict =
    0x35064;  // "Cannot import physical drive: Configuration conflict. ..."
inline constexpr uint32_t kImportDrivesMissing = 0x35066;  // "... One or more drives are missing. ..."
inline constexpr uint32_t kEscrowKeyRefused = 0x35067;     // "\nAdapter %d: Could not set escrow key.\n"
inline constexpr uint32_t kLockKeyFailedAtBoot =
    0x36084;  // "Failed to get lock key on bootup on controller %d.\n"
inline constexpr uint32_t kNoSecurityKey =
    0x36103;  // "FW does not have Security key, create Security key first. \n"

}  // namespace msg
