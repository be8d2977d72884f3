// The firmware's terminal log, read a chunk at a time from the byte offset
// in mailbox word 0: the log's whole length, the bytes of this chunk, then
// its text, as much as the data area holds after the eight-byte head. An
// offset at or past the end gives an empty chunk, which tells the reader it
// has everything. The log can be cleared, and the battery can keep it across
// a power loss: on, off, or off until the controller starts again, after
// which the setting it had before comes back.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwPending.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

constexpr uint32_t kLogLength = 0;   // u32
constexpr uint32_t kChunkBytes = 4;  // u32
constexpr uint32_t kText = 8;

// The battery setting, as the model and the one-byte reply hold it.
constexpr uint8_t kBatteryOff = 0;
constexpr uint8_t kBatteryOn = 1;
constexpr uint8_t kBatteryOffThisBoot = 2;
constexpr const char* kBatteryField = "termlog.battery";

uint8_t readTerminalLog(FwRequest& r) {
    const std::string& log = r.controller.terminalLog;
    const size_t offset = std::min<size_t>(r.mbox[0], log.size());
    const size_t room = r.length > kText ? r.length - kText : 0;
    const size_t bytes = std::min(room, log.size() - offset);
    std::vector<uint8_t> reply(kText + bytes);
    putLe32(&reply[kLogLength], static_cast<uint32_t>(log.size()));
    putLe32(&reply[kChunkBytes], static_cast<uint32_t>(bytes));
    std::copy_n(log.begin() + static_cast<std::ptrdiff_t>(offset), bytes, reply.begin() + kText);
    return answerWith(r, reply);
}

uint8_t clearTerminalLog(FwRequest& r) {
    if (r.controller.terminalLog.empty()) return kFwOk;
    r.controller.terminalLog.clear();
    FwEventLog::log(r.controller, SettingEvent::kTerminalLogCleared, EventClass::Info,
                    EventLocale::kController, "Terminal log cleared");
    r.changed = true;
    return kFwOk;
}

void logBattery(ControllerModel& c, const char* what) {
    FwEventLog::log(c, SettingEvent::kTerminalLogBattery, EventClass::Info, EventLocale::kController, what);
}

uint8_t getBatterySetting(FwRequest& r) { return answerWith(r, {r.controller.terminalLogBattery}); }

// On or off for good: nothing waits for the next start any more.
uint8_t setBattery(FwRequest& r, uint8_t setting) {
    const FwSetting s = controllerSetting(r, kBatteryField);
    uint8_t& inUse = r.controller.terminalLogBattery;
    setNumberAfterReboot(r, s, setting, setting);
    if (inUse == setting && !r.changed) return kFwOk;
    inUse = setting;
    logBattery(r.controller, setting == kBatteryOn ? "Terminal log kept by the battery"
                                                   : "Terminal log no longer kept by the battery");
    r.changed = true;
    return kFwOk;
}

uint8_t batteryOn(FwRequest& r) { return setBattery(r, kBatteryOn); }
uint8_t batteryOff(FwRequest& r) { return setBattery(r, kBatteryOff); }

// Off now; the setting it had comes back when the controller starts again.
uint8_t batteryOffThisBoot(FwRequest& r) {
    uint8_t& inUse = r.controller.terminalLogBattery;
    if (inUse == kBatteryOffThisBoot) return kFwOk;
    setNumberAfterReboot(r, controllerSetting(r, kBatteryField), inUse, kBatteryOffThisBoot);
    inUse = kBatteryOffThisBoot;
    logBattery(r.controller, "Terminal log not kept by the battery until the next start");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlReadTerminalLog, readTerminalLog},
    {kDcmdCtrlClearTerminalLog, clearTerminalLog, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlGetTerminalLogBattery, getBatterySetting},
    {kDcmdCtrlTerminalLogBatteryOn, batteryOn, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlTerminalLogBatteryOff, batteryOff, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlTerminalLogBatteryOffThisBoot, batteryOffThisBoot, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
