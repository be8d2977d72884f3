// The controller's alarm: whether it is enabled, enabling and disabling it,
// and silencing it (it stays enabled, but quiet). A controller without an
// alarm answers every alarm command with its own status.
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint8_t kFwNoAlarm = 34;

uint8_t readAlarm(FwRequest& r) {
    if (!r.controller.alarmPresent) return kFwNoAlarm;
    return answerWith(r, {static_cast<uint8_t>(r.controller.alarm != 0 ? 1 : 0)});
}

uint8_t setAlarm(FwRequest& r, bool enabled) {
    ControllerModel& c = r.controller;
    if (!c.alarmPresent) return kFwNoAlarm;
    if (c.alarm == (enabled ? 1 : 0) && !c.alarmSilenced) return kFwOk;
    c.alarm = enabled ? 1 : 0;
    c.alarmSilenced = false;
    FwEventLog::log(c, enabled ? SettingEvent::kAlarmEnabled : SettingEvent::kAlarmDisabled, EventClass::Info,
                    EventLocale::kController, enabled ? "Alarm enabled" : "Alarm disabled");
    r.changed = true;
    return kFwOk;
}

uint8_t enableAlarm(FwRequest& r) { return setAlarm(r, true); }
uint8_t disableAlarm(FwRequest& r) { return setAlarm(r, false); }

// A disabled alarm has nothing to silence.
uint8_t silenceAlarm(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.alarmPresent) return kFwNoAlarm;
    if (c.alarm != 0 && !c.alarmSilenced) {
        c.alarmSilenced = true;
        FwEventLog::log(c, SettingEvent::kAlarmSilenced, EventClass::Info, EventLocale::kController,
                        "Alarm silenced");
        r.changed = true;
    }
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetAlarm, readAlarm},
    {kDcmdCtrlEnableAlarm, enableAlarm, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlDisableAlarm, disableAlarm, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlSilenceAlarm, silenceAlarm, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
