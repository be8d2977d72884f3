// Ids of the message rows that PdBgOpMessages.cpp defines: the background
// operations of drives (clear, rebuild, copyback, secure erase of drives and
// virtual drives) and their progress displays. A row's id is named here once;
// the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kPdInvalidSequence = 0x33004;  // "Invalid sequence number was provided.\n"
// "  Enclosure:Slot               Percent Complete                       Time Elps\n\r"
inline constexpr uint32_t kPdProgressColumns = 0x33100;

inline constexpr uint32_t kPdNotClearing = 0x33200;  // "Device(Encl-%s Slot-%d) is not in clear process\n"
inline constexpr uint32_t kPdClearProgress = 0x33201;
inline constexpr uint32_t kPdClearStarted = 0x33202;
inline constexpr uint32_t kPdClearStartFailed = 0x33203;
inline constexpr uint32_t kPdClearStopped = 0x33204;
inline constexpr uint32_t kPdClearStopFailed = 0x33205;
inline constexpr uint32_t kPdClearHeading = 0x33206;

inline constexpr uint32_t kPdNotRebuilding =
    0x33300;  // "Device(Encl-%s Slot-%d) is not in rebuild process\n"
inline constexpr uint32_t kPdRebuildProgress = 0x33301;
inline constexpr uint32_t kPdRebuildStarted = 0x33302;
inline constexpr uint32_t kPdCannotRebuild = 0x33303;
inline constexpr uint32_t kPdRebuildStopped = 0x33304;
inline constexpr uint32_t kPdNotInRebuildState = 0x33305;
inline constexpr uint32_t kPdRebuildHeading = 0x33306;

inline constexpr uint32_t kPdCopybackProgress = 0x36046;
inline constexpr uint32_t kPdCopybackStartFailed = 0x36047;
inline constexpr uint32_t kPdNotCopyingBack = 0x36048;  // "Physical Drive is not in Copyback state.\n"
inline constexpr uint32_t kPdCopybackStarted = 0x36049;
inline constexpr uint32_t kPdCopybackStopped = 0x36050;
inline constexpr uint32_t kPdCopybackHeading = 0x36051;
inline constexpr uint32_t kPdInvalidDrives = 0x36057;  // "Invalid Physical drive(s) specified.\n"

inline constexpr uint32_t kPdEraseWrongState = 0x3360B;
inline constexpr uint32_t kPdEraseStartFailed = 0x3360D;
inline constexpr uint32_t kPdEraseStopFailed = 0x3360E;
inline constexpr uint32_t kPdEraseStarted = 0x3360F;
inline constexpr uint32_t kPdEraseStopped = 0x33610;
inline constexpr uint32_t kPdEraseProgressFailed = 0x33611;
inline constexpr uint32_t kPdNotErasing =
    0x33612;  // "Secure Erase is not in progress on Device(Encl-%s Slot-%d)\n"
inline constexpr uint32_t kPdEraseProgress = 0x33613;
inline constexpr uint32_t kPdEraseNotStoppable = 0x33614;
inline constexpr uint32_t kPdEraseHeading = 0x33615;

inline constexpr uint32_t kVdEraseWrongState = 0x3700A;
inline constexpr uint32_t kVdEraseNotAllowed = 0x3700B;
inline constexpr uint32_t kVdEraseStartFailed = 0x3700C;
inline constexpr uint32_t kVdEraseStarted = 0x3700D;
inline constexpr uint32_t kVdEraseNotStoppable = 0x3700E;
inline constexpr uint32_t kVdEraseStopFailed = 0x3700F;
inline constexpr uint32_t kVdEraseStopped = 0x37010;
inline constexpr uint32_t kVdNotErasing = 0x37011;  // "Secure Erase on VD #%d is not in progress.\n"
inline constexpr uint32_t kVdEraseProgress = 0x37012;
inline constexpr uint32_t kVdEraseProgressFailed = 0x37013;

}  // namespace msg
