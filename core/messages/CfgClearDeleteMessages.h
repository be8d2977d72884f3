// Ids of the message rows that CfgClearDeleteMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// Configuration clear.
inline constexpr uint32_t kCfgCleared = 0x35001;      // "Adapter %d: Configuration is Cleared.\n"
inline constexpr uint32_t kCfgClearFailed = 0x35002;  // "Adapter %d: Failed to Clear Configuration.\n"
// "Performing this operation will result in data corruption or data lost, use -force option ..."
inline constexpr uint32_t kUseForceAdvice = 0x3610D;

// Virtual-drive deletion.
inline constexpr uint32_t kVdDeleted = 0x32201;  // "Adapter %d: Deleted Virtual Drive-%d(target id-%d)\n"
inline constexpr uint32_t kVdDeleteFailed = 0x32202;  // "Adapter %d: Failed to delete Virtual Drive-%d\n"

// Free-space information.
inline constexpr uint32_t kFreeSpaceGroup = 0x35013;      // "DISK GROUP: %d Number of Spans: %d\n\n"
inline constexpr uint32_t kFreeSpaceSpan = 0x35014;       // "SPAN: %d Number of Free Space Slots: %d\n"
inline constexpr uint32_t kFreeSpaceSlot = 0x35015;       // "Slot: %d "
inline constexpr uint32_t kFreeSpaceTotal = 0x35016;      // "SPAN: %d Total Number of Free Space : 0x%I64x "
inline constexpr uint32_t kFreeSpaceSize = 0x35020;       // "Free space: 0x%I64x "
inline constexpr uint32_t kFreeSpaceTotalText = 0x36062;  // "blocks(%s)\n\n"
inline constexpr uint32_t kFreeSpaceSizeText = 0x36063;   // "blocks(%s)\n"

// Configuration save and restore.
inline constexpr uint32_t kCfgSaveFailed = 0x35021;     // "Failed to get config data.\n"
inline constexpr uint32_t kCfgSaved = 0x35022;          // "Config data is saved to the file.\n"
inline constexpr uint32_t kCfgRestoreFailed = 0x35023;  // "Failed to restore config data.\n"
inline constexpr uint32_t kCfgRestored = 0x35024;       // "Config data is restored to the adapter.\n"

}  // namespace msg
