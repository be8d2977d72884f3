#include "sim/firmware/SimBackground.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "sim/model/SimModel.h"
#include "sim/firmware/FwBattery.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/FwPatrolRead.h"
#include "sim/firmware/FwVirtualDriveOperations.h"

namespace sim {

namespace {

// An operation's progress and elapsed time after `seconds` more of running;
// false when it reaches its end. The progress gained is counted from the
// elapsed time, so that steps of any size add up to the same.
bool advance(uint16_t& progress, uint16_t& elapsed, int64_t seconds, uint32_t duration) {
    if (duration == 0) return false;
    const uint64_t before = elapsed;
    const uint64_t after = before + static_cast<uint64_t>(std::min<int64_t>(seconds, INT64_C(1) << 32));
    const uint64_t gained =
        after * SimBackground::kDone / duration - before * SimBackground::kDone / duration;
    const uint64_t reached = progress + gained;
    elapsed = static_cast<uint16_t>(std::min<uint64_t>(after, 0xFFFF));
    if (reached >= SimBackground::kDone) return false;
    progress = static_cast<uint16_t>(reached);
    return true;
}

// Each kind of element that runs operations has two steps here: whether one
// of its operations runs, and moving them on by the time passed (true while
// one still runs).
// A suspended operation stands still: it neither moves nor keeps the clock.
bool moves(const VirtualDriveModel& v, const VdOperation& op) { return v.*op.running && !(v.*op.paused); }

bool virtualDrivesRun(const ControllerModel& c) {
    for (const VirtualDriveModel& v : c.virtualDrives) {
        if (v.erasing) return true;
        for (const VdOperation& op : kVdOperations)
            if (moves(v, op)) return true;
    }
    return false;
}

// A secure erase cannot be suspended. An erase that ends may delete its
// drive, so the drives are looked up again by target after each end.
bool settleVdErases(ControllerModel& c, int64_t passed) {
    std::vector<uint16_t> ended;
    bool running = false;
    for (VirtualDriveModel& v : c.virtualDrives) {
        if (!v.erasing) continue;
        if (advance(v.eraseProgress, v.eraseElapsed, passed, c.operationSeconds)) running = true;
        else ended.push_back(v.target);
    }
    for (uint16_t target : ended) {
        auto v = std::find_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                              [target](const VirtualDriveModel& each) { return each.target == target; });
        if (v != c.virtualDrives.end()) endVdErase(c, *v);
    }
    return running;
}

bool settleVirtualDrives(ControllerModel& c, int64_t passed) {
    bool running = false;
    for (VirtualDriveModel& v : c.virtualDrives) {
        for (size_t i = 0; i < std::size(kVdOperations); ++i) {
            const VdOperation& op = kVdOperations[i];
            if (!moves(v, op)) continue;
            if (advance(v.*op.progress, v.*op.elapsed, passed, c.operationSeconds)) {
                running = true;
                continue;
            }
            v.*op.running = false;
            v.*op.progress = 0;
            v.*op.elapsed = 0;
            endVdOperation(c, v, i);
        }
    }
    return running;
}

// A paused drive operation keeps its progress and does not count as
// running: the clock is not kept for it.
bool movesOn(const DriveModel& d) { return FwDriveStates::busy(d) && !d.operationPaused; }

bool drivesRun(const ControllerModel& c) {
    for (const DriveModel& d : c.drives)
        if (movesOn(d)) return true;
    return false;
}

// An operation that reaches its end has its effect and is logged.
bool settleDrives(ControllerModel& c, int64_t passed) {
    bool running = false;
    for (DriveModel& d : c.drives) {
        if (!movesOn(d)) continue;
        if (advance(d.operationProgress, d.operationElapsed, passed, c.operationSeconds)) running = true;
        else FwDriveStates::endOperation(c, d, true);
    }
    return running;
}

// The controller's patrol read: one run over its drives, which stands still
// while suspended.
bool patrolReadRuns(const ControllerModel& c) { return FwPatrolRead::moving(c); }

bool settlePatrolRead(ControllerModel& c, int64_t passed) {
    if (!FwPatrolRead::moving(c)) return false;
    if (advance(c.patrolProgress, c.patrolElapsed, passed, c.operationSeconds)) {
        FwPatrolRead::countDone(c);
        return true;
    }
    FwPatrolRead::complete(c);
    return false;
}

}  // namespace

bool SimBackground::settle(ControllerModel& c, int64_t nowSeconds, bool& running) {
    // A learn cycle that falls due starts on its own, counting from when
    // it was due.
    const bool learnStarted = FwBattery::startDueLearn(c, nowSeconds);
    running = virtualDrivesRun(c) || drivesRun(c) || patrolReadRuns(c) || FwBattery::runs(c);
    // The clock is kept only while something runs, so that a controller at
    // rest is never written for the time passing.
    if (!running) {
        const bool kept = c.settledAt != 0;
        c.settledAt = 0;
        return kept || learnStarted;
    }
    // Operations that have just started (or a clock that went back, as
    // when a state file moves to another host) count from now.
    if (c.settledAt == 0 || nowSeconds < c.settledAt) {
        c.settledAt = nowSeconds;
        return true;
    }
    const int64_t passed = nowSeconds - c.settledAt;
    if (passed == 0) return learnStarted;
    c.settledAt = nowSeconds;
    // Every kind moves on, whichever of them still runs.
    const bool vdOpsRunOn = settleVirtualDrives(c, passed);
    const bool erasesRunOn = settleVdErases(c, passed);
    const bool drivesRunOn = settleDrives(c, passed);
    const bool patrolRunsOn = settlePatrolRead(c, passed);
    const bool batteryRunsOn = FwBattery::settle(c, passed);
    running = vdOpsRunOn || erasesRunOn || drivesRunOn || patrolRunsOn || batteryRunsOn;
    if (!running) c.settledAt = 0;
    return true;
}

bool SimBackground::settle(ControllerModel& c, int64_t nowSeconds) {
    bool running = false;
    return settle(c, nowSeconds, running);
}

bool SimBackground::settle(HostState& state, int64_t nowSeconds, bool& running) {
    running = false;
    bool moved = false;
    for (ControllerModel& c : state.controllers) {
        bool runs = false;
        moved = settle(c, nowSeconds, runs) || moved;
        running = running || runs;
    }
    return moved;
}

bool SimBackground::settle(HostState& state, int64_t nowSeconds) {
    bool running = false;
    return settle(state, nowSeconds, running);
}

}  // namespace sim
