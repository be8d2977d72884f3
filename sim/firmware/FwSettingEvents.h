// Event codes of the changes the firmware makes at the host's request to its
// settings and to what it keeps beside the configuration (properties,
// schedules, the clock, the boot drive, the battery, the cache). Each
// accepted change is logged once with FwEventLog::log; a refused request
// logs nothing. The codes of the drive's, the virtual drives' and the
// configuration's own events sit beside the commands that log them.
#pragma once

#include <cstdint>

namespace sim {

namespace SettingEvent {
// The controller.
constexpr uint16_t kAlarmEnabled = 0x0010;
constexpr uint16_t kAlarmDisabled = 0x0011;
constexpr uint16_t kAlarmSilenced = 0x0012;
constexpr uint16_t kPropertiesChanged = 0x0013;
constexpr uint16_t kTimeSet = 0x0014;
constexpr uint16_t kBootDriveChanged = 0x0015;
constexpr uint16_t kBiosChanged = 0x0016;
constexpr uint16_t kMfgDefaultsChanged = 0x0017;
constexpr uint16_t kDiagnosticStarted = 0x0018;
constexpr uint16_t kDiagnosticStopped = 0x0019;
constexpr uint16_t kDowngradeAllowed = 0x001A;
constexpr uint16_t kRebootSettingChanged = 0x001B;  // waits for the next start
constexpr uint16_t kSasPageWritten = 0x001C;
constexpr uint16_t kTerminalLogCleared = 0x001D;
constexpr uint16_t kTerminalLogBattery = 0x001E;
constexpr uint16_t kEventCaptureChanged = 0x001F;
// The configuration and the virtual drives.
constexpr uint16_t kArraySizeChanged = 0x0053;
constexpr uint16_t kVdPropertiesChanged = 0x0054;
constexpr uint16_t kCacheAssociationsChanged = 0x0055;
constexpr uint16_t kPreservedCacheDiscarded = 0x0056;
// Patrol read and the consistency-check schedule.
constexpr uint16_t kPatrolReadSettings = 0x0074;
constexpr uint16_t kPatrolReadSuspended = 0x0075;
constexpr uint16_t kPatrolReadResumed = 0x0076;
constexpr uint16_t kCcScheduleChanged = 0x0077;
// The battery.
constexpr uint16_t kBatteryPropertiesChanged = 0x009D;
constexpr uint16_t kBatteryAsleep = 0x009E;
constexpr uint16_t kBatterySealed = 0x009F;
}  // namespace SettingEvent

}  // namespace sim
