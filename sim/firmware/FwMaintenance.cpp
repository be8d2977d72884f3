// Maintenance of the controller itself: flushing its cache, shutting it down
// and restarting it (each leaves its mark in the event log), running and
// stopping a diagnostic, and restoring the factory settings of its
// properties.
#include <string>
#include <utility>

#include "ctrl/CbxOpcodes.h"
#include "sim/os/SimClock.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint16_t kFactoryDefaultsCode = 0x0029;
constexpr uint16_t kShutdownCode = 0x002A;
constexpr uint16_t kRestartCode = 0x002B;

// Mailbox word 0 of the flush names what to flush: both caches.
constexpr uint32_t kFlushBothCaches = 3;
// Mailbox bytes of the shutdown-or-restart command.
constexpr uint32_t kMbShutdown = 0;
constexpr uint32_t kMbRestart = 1;

uint8_t mailboxByte(const FwRequest& r, uint32_t index) {
    return static_cast<uint8_t>(r.mbox[0] >> (8 * index));
}

uint8_t flushCache(FwRequest& r) { return r.mbox[0] == kFlushBothCaches ? kFwOk : kFwInvalidArgs; }

// Each one the mailbox asks for, the shutdown first.
uint8_t shutdownOrRestart(FwRequest& r) {
    const bool shutdown = mailboxByte(r, kMbShutdown) != 0;
    const bool restart = mailboxByte(r, kMbRestart) != 0;
    if (!shutdown && !restart) return kFwInvalidArgs;
    ControllerModel& c = r.controller;
    if (shutdown)
        c.eventShutdownSeq = FwEventLog::log(c, kShutdownCode, EventClass::Info, EventLocale::kController,
                                             "Controller shut down");
    if (restart)
        c.eventBootSeq = FwEventLog::log(c, kRestartCode, EventClass::Info, EventLocale::kController,
                                         "Controller restarted");
    r.changed = true;
    return kFwOk;
}

// Mailbox word 0: how long it runs, in seconds; a new one replaces the one
// running.
uint8_t runDiagnostic(FwRequest& r) {
    const uint32_t seconds = r.mbox[0];
    ControllerModel& c = r.controller;
    const bool running = c.diagnosticUntil != 0;
    c.diagnosticUntil = seconds == 0 ? 0 : SimClock::instance().nowMs() / 1000 + seconds;
    if (seconds != 0)
        FwEventLog::log(c, SettingEvent::kDiagnosticStarted, EventClass::Info, EventLocale::kController,
                        "Diagnostic started for " + std::to_string(seconds) + " seconds");
    else if (running)
        FwEventLog::log(c, SettingEvent::kDiagnosticStopped, EventClass::Info, EventLocale::kController,
                        "Diagnostic stopped");
    r.changed = true;
    return kFwOk;
}

uint8_t stopDiagnostic(FwRequest& r) {
    if (r.controller.diagnosticUntil != 0) {
        r.controller.diagnosticUntil = 0;
        FwEventLog::log(r.controller, SettingEvent::kDiagnosticStopped, EventClass::Info,
                        EventLocale::kController, "Diagnostic stopped");
        r.changed = true;
    }
    return kFwOk;
}

// Every property goes back to what a new controller has, except those the
// manufacturing defaults set otherwise; the block's sequence number moves on,
// as after any write of the block.
uint8_t restoreFactoryDefaults(FwRequest& r) {
    ControllerModel& c = r.controller;
    const ControllerModel fresh = newEntity<ControllerModel>();
    ControllerProperties p = fresh;
    p.sequence = static_cast<uint16_t>(c.sequence + 1);
    p.coercion = c.mfgCoercion;
    p.alarm = c.mfgAlarmDisabled ? 0 : 1;
    p.cacheFlushInterval = c.mfgFlushTime;
    for (uint8_t ControllerProperties::*rate :
         {&ControllerProperties::rebuildRate, &ControllerProperties::patrolReadRate,
          &ControllerProperties::bgiRate, &ControllerProperties::ccRate, &ControllerProperties::reconRate})
        p.*rate = c.mfgBackgroundRate;
    p.restoreHotSpare = c.mfgRestoreHotSpare ? 1 : 0;
    p.exposeEnclosures = c.mfgExposeEnclosures ? 1 : 0;
    p.maintainFailHistory = c.mfgFailHistory ? 1 : 0;
    p.fdeOnly = c.mfgFdeOnly;
    p.onlineResetDisabled = c.mfgOnlineResetDisabled;
    p.spinDownTime = c.mfgSpinDownTime;
    p.jbod = c.mfgJbod;
    p.autoEnhancedImport = c.mfgAutoEnhancedImport;
    static_cast<ControllerProperties&>(c) = std::move(p);
    FwEventLog::log(c, kFactoryDefaultsCode, EventClass::Info, EventLocale::kController,
                    "Controller properties restored to factory defaults");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlShutdownOrRestart, shutdownOrRestart, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlRestoreFactoryDefaults, restoreFactoryDefaults, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlFlushCache, flushCache},
    {kDcmdCtrlRunDiagnostic, runDiagnostic, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlStopDiagnostic, stopDiagnostic, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
