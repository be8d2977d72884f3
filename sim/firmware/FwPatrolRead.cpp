// Patrol read: its properties (mode, drives at once, SSDs, next start,
// delay), its status, and starting, stopping, suspending and resuming a run.
// A run moves on in the background (sim/firmware/SimBackground.cpp) and ends here.
#include "sim/firmware/FwPatrolRead.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimBackground.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

// Firmware statuses of the patrol-read commands.
constexpr uint8_t kFwPatrolReadDisabled = 39;
constexpr uint8_t kFwNoDriveToPatrol = 88;

constexpr uint16_t kStartedCode = 0x0071;
constexpr uint16_t kCompleteCode = 0x0072;
constexpr uint16_t kStoppedCode = 0x0073;

// The property block.
constexpr uint32_t kPropsSize = 208;
// Reads leave bytes 3 to 195 and 204 to 207 of this block zero, and writes ignore what the host
// puts there.
constexpr uint32_t kMode = 0;
constexpr uint32_t kMaxConcurrent = 1;
constexpr uint32_t kSsd = 2;
constexpr uint32_t kNextStart = 196;  // u32
constexpr uint32_t kDelay = 200;      // u32
static_assert(kDelay + 4 <= kPropsSize);

// The status block.
constexpr uint32_t kStatusSize = 16;
// Only bytes 0 to 5 carry anything; the rest of the 16-byte reply stays zero.
constexpr uint32_t kIterations = 0;  // u32
constexpr uint32_t kState = 4;
constexpr uint32_t kDrivesDone = 5;
static_assert(kDrivesDone < kStatusSize);

// Mailbox byte 0 of the suspend-or-resume command.
constexpr uint8_t kSuspend = 0;
constexpr uint8_t kResume = 1;

// Status codes, in the order of ActivityState.
constexpr uint8_t kStateCodes[] = {0, 1, 2, 255};
// What the status reports for a run that is suspended: none of the codes
// above, so that a reader asks the drives.
constexpr uint8_t kSuspendedCode = 3;

// The model keeps state and mode as raw bytes, so comparisons go through these overloads instead
// of a cast at each use.
bool is(uint8_t field, ActivityState state) { return field == static_cast<uint8_t>(state); }
bool is(uint8_t field, PatrolMode mode) { return field == static_cast<uint8_t>(mode); }

// A run that is not going on stands ready when runs start on their own.
ActivityState idleState(const ControllerModel& c) {
    // Any mode other than Auto, Disabled included, gives Stopped.
    return is(c.patrolMode, PatrolMode::Auto) ? ActivityState::Ready : ActivityState::Stopped;
}

// Leaves patrolIterations alone, since that count runs across runs. Clearing the suspension here
// keeps a run that ended while suspended from passing it on to the next one.
void resetRun(ControllerModel& c, ActivityState state) {
    c.patrolState = static_cast<uint8_t>(state);
    c.patrolSuspended = false;
    c.patrolProgress = 0;
    c.patrolElapsed = 0;
    c.patrolDrivesDone = 0;
}

uint8_t readStatus(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kStatusSize);
    putLe32(&reply[kIterations], c.patrolIterations);
    const bool suspended = is(c.patrolState, ActivityState::Active) && c.patrolSuspended;
    // Suspension is a flag beside the state, which stays Active meanwhile, so it has to be tested
    // before the state is translated.
    reply[kState] = suspended ? kSuspendedCode : FwPatrolRead::stateCode(c.patrolState);
    reply[kDrivesDone] = c.patrolDrivesDone;
    return answerWith(r, reply);
}

uint8_t readProperties(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kPropsSize);
    reply[kMode] = c.patrolMode;
    reply[kMaxConcurrent] = c.patrolMaxConcurrent;
    reply[kSsd] = c.patrolSsd ? 1 : 0;
    putLe32(&reply[kNextStart], c.patrolNextStart);
    putLe32(&reply[kDelay], c.patrolDelay);
    return answerWith(r, reply);
}

uint8_t writeProperties(FwRequest& r) {
    const uint8_t* in = r.data;
    // Checked before anything is stored, so a refused write leaves the model as it was.
    if (in[kMode] > static_cast<uint8_t>(PatrolMode::Disabled)) return kFwInvalidArgs;
    ControllerModel& c = r.controller;
    const uint32_t nextStart = getLe32(in + kNextStart);
    const uint32_t delay = getLe32(in + kDelay);
    // Has to compare before the assignments below. The SSD byte is compared as a truth value: a
    // write of 5 where SSDs are already on is no change.
    const bool changes = in[kMode] != c.patrolMode || in[kMaxConcurrent] != c.patrolMaxConcurrent ||
                         (in[kSsd] != 0) != c.patrolSsd || nextStart != c.patrolNextStart ||
                         delay != c.patrolDelay;
    c.patrolMode = in[kMode];
    c.patrolMaxConcurrent = in[kMaxConcurrent];
    c.patrolSsd = in[kSsd] != 0;
    c.patrolNextStart = nextStart;
    c.patrolDelay = delay;
    // Has to follow the assignment of patrolMode, which idleState reads: leaving Auto turns Ready
    // into Stopped. An active run keeps its state whatever the new mode is.
    if (!is(c.patrolState, ActivityState::Active)) c.patrolState = static_cast<uint8_t>(idleState(c));
    if (changes)
        FwEventLog::log(c, SettingEvent::kPatrolReadSettings, EventClass::Info, EventLocale::kController,
                        "Patrol Read settings changed");
    // Set on every accepted write, unlike the event: in Auto mode the state can move from Stopped
    // to Ready although no property differs.
    r.changed = true;
    return kFwOk;
}

// A run already going on goes on.
uint8_t startRun(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (is(c.patrolMode, PatrolMode::Disabled)) return kFwPatrolReadDisabled;
    // A suspended run is active too, so a start neither resumes it nor resets its progress.
    if (is(c.patrolState, ActivityState::Active)) return kFwOk;
    if (FwPatrolRead::patrolledDrives(c) == 0) return kFwNoDriveToPatrol;
    FwPatrolRead::start(c);
    r.changed = true;
    return kFwOk;
}

uint8_t stopRun(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (is(c.patrolMode, PatrolMode::Disabled)) return kFwPatrolReadDisabled;
    // With no run to stop the command succeeds, but logs nothing and leaves the model unmarked.
    if (!is(c.patrolState, ActivityState::Active)) return kFwOk;
    FwPatrolRead::stop(c);
    r.changed = true;
    return kFwOk;
}

uint8_t suspendOrResume(FwRequest& r) {
    ControllerModel& c = r.controller;
    // Only the low byte of the mailbox word selects the action; higher bits are ignored.
    const auto action = static_cast<uint8_t>(r.mbox[0] & 0xFF);
    if (action != kSuspend && action != kResume) return kFwInvalidArgs;
    // Comes after the argument check, so action 2 gets kFwInvalidArgs even on a controller that
    // lacks suspend and resume.
    if (!c.bgOpSuspendResumeSupported) return kFwInvalidCommand;
    if (!is(c.patrolState, ActivityState::Active)) return kFwInvalidArgs;
    // The run is already as asked: suspending a suspended run compares true with true and returns
    // without a second event.
    if (c.patrolSuspended == (action == kSuspend)) return kFwOk;
    c.patrolSuspended = action == kSuspend;
    if (c.patrolSuspended)
        FwEventLog::log(c, SettingEvent::kPatrolReadSuspended, EventClass::Info, EventLocale::kController,
                        "Patrol Read suspended");
    else
        FwEventLog::log(c, SettingEvent::kPatrolReadResumed, EventClass::Info, EventLocale::kController,
                        "Patrol Read resumed");
    r.changed = true;
    return kFwOk;
}

// The four commands that can log an event ask for ModelAndNewEvents; the two reads keep the
// default.
const FwRegistration registrations[] = {
    {kDcmdCtrlGetPatrolReadStatus, readStatus},
    {kDcmdCtrlGetPatrolReadProps, readProperties},
    {kDcmdCtrlSetPatrolReadProps, writeProperties, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlStartPatrolRead, startRun, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlStopPatrolRead, stopRun, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlPausePatrolRead, suspendOrResume, FwNeeds::ModelAndNewEvents},
};

}  // namespace

// Uses the state as an index: 3 gives 255, while a value past the table, such as 4, gives the
// first code, 0. Suspension is not visible here; readStatus adds it.
uint8_t FwPatrolRead::stateCode(uint8_t state) {
    return state < std::size(kStateCodes) ? kStateCodes[state] : kStateCodes[0];
}

bool FwPatrolRead::covers(const ControllerModel& c, const DriveModel& d) {
    // SSDs need both the controller's ssdPatrolRead and the host's property; either one off leaves
    // them out. Other media ignore both.
    const bool ssds = c.ssdPatrolRead && c.patrolSsd;
    const bool holdsData = d.state == static_cast<uint8_t>(DriveState::Online) ||
                           d.state == static_cast<uint8_t>(DriveState::HotSpare);
    return FwDevices::present(d) && holdsData && (ssds || d.media != static_cast<uint8_t>(DriveMedia::Ssd));
}

// Counted afresh on each call, so a drive that changes state during a run changes the total
// countDone works with.
uint32_t FwPatrolRead::patrolledDrives(const ControllerModel& c) {
    return static_cast<uint32_t>(
        std::count_if(c.drives.begin(), c.drives.end(), [&](const DriveModel& d) { return covers(c, d); }));
}

bool FwPatrolRead::moving(const ControllerModel& c) {
    return is(c.patrolState, ActivityState::Active) && !c.patrolSuspended;
}

// Checks nothing itself: startRun has already ruled out disabled mode, an active run and an empty
// set of drives. Calling it during a run would throw that run's progress away.
void FwPatrolRead::start(ControllerModel& c) {
    resetRun(c, ActivityState::Active);
    FwEventLog::log(c, kStartedCode, EventClass::Info, EventLocale::kController, "Patrol Read started");
}

void FwPatrolRead::countDone(ControllerModel& c) {
    // Multiplies before dividing, in 64 bits, so that the product cannot overflow and the fraction
    // is not lost. Halfway through with 5 drives, 2.5 rounds down to 2 finished.
    const uint64_t done = uint64_t{c.patrolProgress} * patrolledDrives(c) / SimBackground::kDone;
    // The status block has one byte for this, so 300 finished drives show as 255 instead of
    // wrapping to 44.
    c.patrolDrivesDone = static_cast<uint8_t>(std::min<uint64_t>(done, 0xFF));
}

void FwPatrolRead::complete(ControllerModel& c) {
    ++c.patrolIterations;
    // Also sets the finished-drive count back to 0, so after completion the status shows the run
    // only in its iteration count.
    resetRun(c, idleState(c));
    FwEventLog::log(c, kCompleteCode, EventClass::Info, EventLocale::kController, "Patrol Read complete");
}

void FwPatrolRead::stop(ControllerModel& c) {
    // Stopped even in Auto mode, where complete would leave Ready; a later write of the properties
    // brings Ready back.
    resetRun(c, ActivityState::Stopped);
    FwEventLog::log(c, kStoppedCode, EventClass::Info, EventLocale::kController, "Patrol Read stopped");
}

}  // namespace sim
