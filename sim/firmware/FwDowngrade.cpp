// The downgrade request: the firmware notes it and answers at once; nothing
// about the running controller changes until its next boot.
#include "sim/firmware/FwDowngrade.h"

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

uint8_t allowDowngrade(FwRequest& r) {
    if (!r.controller.downgradeAllowed) {
        r.controller.downgradeAllowed = true;
        FwEventLog::log(r.controller, SettingEvent::kDowngradeAllowed, EventClass::Info,
                        EventLocale::kController, "Change to QXL mode requested for the next start");
        r.changed = true;
    }
    return kFwOk;
}

const FwRegistration registration(kDcmdCtrlAllowDowngrade, allowDowngrade, FwNeeds::ModelAndNewEvents);

}  // namespace

bool FwDowngrade::atReboot(ControllerModel& c) {
    if (!c.downgradeAllowed) return false;
    c.downgradeAllowed = false;
    if (c.memoryMb == 0) c.qxlMode = true;
    return true;
}

}  // namespace sim
