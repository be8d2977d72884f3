// Link speeds: the speed of the controller's host (PCI) link, and the speed
// limit of each PHY on the drive side. Both are taken up only when the
// controller starts again; until then the change waits for the reboot. An
// accepted host link speed is answered with the status that asks for the
// reboot.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwPending.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint8_t kFwRebootNeeded = 0x59;  // accepted; used from the next start

// Mailbox bytes: the speed of the host link; the PHY and its speed code.
constexpr uint32_t kHostSpeedShift = 0;
constexpr uint32_t kPhyShift = 0;
constexpr uint32_t kPhySpeedShift = 8;

// PHY speed codes: none (no limit), 1.5, 3, 6 and 12 Gb/s; 12 Gb/s only on a
// controller whose drive side runs SAS at 12 Gb/s.
constexpr uint32_t kPhySpeedCodes[] = {0, 1, 2, 4, 8};
constexpr uint32_t kPhySpeed12G = 8;
constexpr uint32_t kHighestPhySpeed = 8;
constexpr uint8_t kSas12GBit = 5;  // of the device interface bits

// A setting filed or withdrawn for the next start (not one already waiting).
void logFiled(FwRequest& r, const std::string& what) {
    if (r.changed)
        FwEventLog::log(r.controller, SettingEvent::kRebootSettingChanged, EventClass::Info,
                        EventLocale::kController, what + " for the next start");
}

uint8_t setHostLinkSpeed(FwRequest& r) {
    const ControllerModel& c = r.controller;
    if (c.hostLinkSpeedMax == 0) return kFwUnknownOpcode;
    const uint8_t speed = static_cast<uint8_t>(r.mbox[0] >> kHostSpeedShift);
    if (speed == 0 || speed > c.hostLinkSpeedMax) return kFwInvalidArgs;
    if (!setNumberAfterReboot(r, controllerSetting(r, "host.link-speed"), speed, c.hostLinkSpeed))
        return kFwInvalidArgs;
    logFiled(r, "Host link speed set to " + std::to_string(speed));
    return kFwRebootNeeded;
}

uint8_t setPhyLinkSpeed(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t phy = static_cast<uint8_t>(r.mbox[0] >> kPhyShift);
    const uint8_t speed = static_cast<uint8_t>(r.mbox[0] >> kPhySpeedShift);
    const bool known =
        std::find(std::begin(kPhySpeedCodes), std::end(kPhySpeedCodes), speed) != std::end(kPhySpeedCodes);
    if (phy >= c.phyCount || !known) return kFwInvalidArgs;
    if (speed == kPhySpeed12G && ((c.deviceInterface >> kSas12GBit) & 1) == 0) return kFwInvalidArgs;

    const FwSetting setting = controllerSetting(r, "phy.link-speeds");
    std::vector<uint32_t> speeds = listAfterReboot(r, setting, c.phyLinkSpeeds, kHighestPhySpeed);
    speeds.resize(std::max<size_t>(speeds.size(), size_t{phy} + 1), 0);
    speeds[phy] = speed;
    // PHYs past the list have no limit: the list grows no longer than it must.
    while (speeds.size() > c.phyLinkSpeeds.size() && speeds.back() == 0) speeds.pop_back();
    if (!setListAfterReboot(r, setting, speeds, c.phyLinkSpeeds)) return kFwInvalidArgs;
    logFiled(r, "Link speed of PHY " + std::to_string(phy) + " set to " + std::to_string(speed));
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlSetHostLinkSpeed, setHostLinkSpeed, FwNeeds::ModelAndNewEvents},
    {kDcmdPhySetLinkSpeed, setPhyLinkSpeed, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
