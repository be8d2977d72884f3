// The controller's connector modes: a count byte, then the modes of the
// first four connectors. A write sends the block back with some modes
// changed; it may not change the count, change a connector whose mode is 0
// (it has no mode to change), or set a mode to 0. A connector takes up a
// new mode only when the controller starts again: until then the change
// waits for the reboot, and the block already reads the mode it will have.
#include <algorithm>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwPending.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint32_t kBlockSize = 5;
constexpr uint32_t kCount = 0;
constexpr uint32_t kModes = 1;
constexpr uint32_t kRoom = 4;
static_assert(kModes + kRoom == kBlockSize);
constexpr uint8_t kNoMode = 0;
constexpr const char* kModeField = "mode";

// The controller counts all its connectors; the block has room for four.
uint8_t countOf(const ControllerModel& c) { return static_cast<uint8_t>(c.connectors.size()); }
size_t inBlock(const ControllerModel& c) { return std::min<size_t>(c.connectors.size(), kRoom); }

// The mode a connector has after the next start.
uint8_t modeAfterReboot(const FwRequest& r, const ConnectorModel& k) {
    return static_cast<uint8_t>(
        numberAfterReboot(r, connectorSetting(r, k.id, kModeField), k.mode, UINT8_MAX));
}

uint8_t readModes(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> block(kBlockSize);
    block[kCount] = countOf(c);
    for (size_t i = 0; i < inBlock(c); ++i) block[kModes + i] = modeAfterReboot(r, c.connectors[i]);
    return answerWith(r, block);
}

uint8_t writeModes(FwRequest& r) {
    const ControllerModel& c = r.controller;
    if (r.data[kCount] != countOf(c) || r.host == nullptr) return kFwInvalidArgs;
    for (size_t i = 0; i < inBlock(c); ++i) {
        const uint8_t wanted = r.data[kModes + i];
        const uint8_t now = modeAfterReboot(r, c.connectors[i]);
        if (wanted != now && (now == kNoMode || wanted == kNoMode)) return kFwInvalidArgs;
    }
    for (size_t i = 0; i < inBlock(c); ++i) {
        const ConnectorModel& k = c.connectors[i];
        setNumberAfterReboot(r, connectorSetting(r, k.id, kModeField), r.data[kModes + i], k.mode);
    }
    if (r.changed)
        FwEventLog::log(r.controller, SettingEvent::kRebootSettingChanged, EventClass::Info,
                        EventLocale::kController, "Connector modes changed for the next start");
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdConnectorGetModes, readModes},
    {kDcmdConnectorSetModes, writeModes, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
