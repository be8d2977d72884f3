/*
 * Changes drive states, starts and ends the background operations on drives, and works out from
 * the members what state the virtual drives are in. A command first resolves its drive through a
 * reference, then changes its state or starts an operation; ending the operation applies or
 * reverts its effect on drives, rows and spares. Everything lives in the controller model passed
 * in, so nothing is kept here between calls. Virtual drive states are derived from drive states,
 * so the recomputation must come after the drive and row changes it is to reflect.
 */
#include "sim/firmware/FwDriveStates.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"

namespace sim {

namespace {

// By DriveState.
constexpr const char* kStateNames[] = {
    "Unconfigured Good", "Unconfigured Bad", "Hot Spare", "Offline", "Failed",
    "Rebuild",           "Online",           "Copyback",  "JBOD",    "Shielded"};
// By VdState.
constexpr const char* kVdStateEventTexts[] = {"Optimal", "Partially Degraded", "Degraded", "Offline"};

// Unlike present(), this also finds a drive that is in the model but pulled.
DriveModel* heldDrive(ControllerModel& c, uint32_t deviceId) {
    auto it = std::find_if(c.drives.begin(), c.drives.end(),
                           [deviceId](const DriveModel& d) { return d.id == deviceId; });
    return it == c.drives.end() ? nullptr : &*it;
}

const ArrayModel* findArray(const ControllerModel& c, uint32_t arrayId) {
    auto it = std::find_if(c.arrays.begin(), c.arrays.end(),
                           [arrayId](const ArrayModel& a) { return a.id == arrayId; });
    return it == c.arrays.end() ? nullptr : &*it;
}

// A member that does not serve its row: pulled, marked missing, or in any
// state but online.
bool serves(const DriveModel* d) {
    // True when the member does serve. A null drive counts as lost, and so does a rebuilding one
    // until it is back online; the source of a copyback stays online and still serves.
    return d != nullptr && FwDevices::present(*d) && !d->missing &&
           d->state == static_cast<uint8_t>(DriveState::Online);
}

SpareModel* spareOn(ControllerModel& c, uint16_t deviceId) {
    auto it = std::find_if(c.spares.begin(), c.spares.end(),
                           [deviceId](const SpareModel& s) { return s.drive == deviceId; });
    return it == c.spares.end() ? nullptr : &*it;
}

// Row 0 stands for no operation and keeps the rows aligned with DriveOp, whose value is the index.
struct OperationEvents {
    const char* what;
    uint16_t started;
    uint16_t done;
    uint16_t stopped;
};
// By DriveOp.
constexpr OperationEvents kOperationEvents[] = {
    {"", 0, 0, 0},
    {"Rebuild", DriveEvent::kRebuildStarted, DriveEvent::kRebuildDone, DriveEvent::kRebuildStopped},
    {"Clear", DriveEvent::kClearStarted, DriveEvent::kClearDone, DriveEvent::kClearStopped},
    {"Copyback", DriveEvent::kCopybackStarted, DriveEvent::kCopybackDone, DriveEvent::kCopybackStopped},
    {"Erase", DriveEvent::kEraseStarted, DriveEvent::kEraseDone, DriveEvent::kEraseStopped},
};
// Checks the number of rows, not their order, which must follow DriveOp.
static_assert(std::size(kOperationEvents) == static_cast<size_t>(DriveOp::Erase) + 1);

}  // namespace

DriveModel* FwDriveStates::present(ControllerModel& c, uint16_t deviceId) {
    auto it = std::find_if(c.drives.begin(), c.drives.end(), [deviceId](const DriveModel& d) {
        return d.id == deviceId && FwDevices::present(d);
    });
    return it == c.drives.end() ? nullptr : &*it;
}

// The low half is the device id, the high half the sequence number: 0x0003000A means device 10 at
// sequence 3, and is refused once a state change has moved the drive to 4. The out pointer is
// written on success alone.
uint8_t FwDriveStates::referenced(ControllerModel& c, uint32_t reference, DriveModel** out) {
    DriveModel* d = present(c, static_cast<uint16_t>(reference));
    if (d == nullptr) return kFwNoDevice;
    if (d->sequence != static_cast<uint16_t>(reference >> 16)) return kFwSequenceMismatch;
    *out = d;
    return kFwOk;
}

std::string FwDriveStates::name(const DriveModel& d) {
    char text[16];
    std::snprintf(text, sizeof text, "PD %02x", static_cast<unsigned>(d.id));
    return text;
}

const char* FwDriveStates::stateName(uint8_t state) {
    return state < std::size(kStateNames) ? kStateNames[state] : "Unknown";
}

void FwDriveStates::log(ControllerModel& c, uint16_t code, const std::string& description) {
    FwEventLog::log(c, code, EventClass::Info, EventLocale::kDrive, description);
}

// Neither checks whether the change is allowed nor updates virtual drives; both are left to the
// caller. The new sequence number makes references taken earlier stale.
void FwDriveStates::change(ControllerModel& c, DriveModel& d, DriveState to) {
    const uint8_t from = d.state;
    d.state = static_cast<uint8_t>(to);
    ++d.sequence;
    log(c, DriveEvent::kStateChange,
        "State change on " + name(d) + " from " + stateName(from) + " to " + stateName(d.state));
}

// A drive marked missing stays listed in its row until it is replaced, so it is still found here.
ArrayModel* FwDriveStates::arrayHolding(ControllerModel& c, uint16_t deviceId) {
    for (ArrayModel& a : c.arrays)
        if (std::find(a.drives.begin(), a.drives.end(), deviceId) != a.drives.end()) return &a;
    return nullptr;
}

VdState FwDriveStates::stateOf(const ControllerModel& c, const VirtualDriveModel& v) {
    // Without spans there are no members to judge by, so the stored state stands.
    if (v.spans.empty()) return static_cast<VdState>(v.state);
    const FwLevel& level = fwLevel(v);
    // Losses are counted per array. With two parity drives, one lost member gives Partially
    // Degraded, two Degraded, three Offline; with no redundancy the first loss already gives
    // Offline.
    const size_t tolerated = level.mirrorCopies == 2 ? 1 : level.parityDrives;
    VdState worst = VdState::Optimal;
    for (uint32_t arrayId : v.spans) {
        const ArrayModel* a = findArray(c, arrayId);
        if (a == nullptr) continue;
        size_t lost = 0;
        for (uint32_t id : a->drives) {
            auto it = std::find_if(c.drives.begin(), c.drives.end(),
                                   [id](const DriveModel& d) { return d.id == id; });
            lost += serves(it == c.drives.end() ? nullptr : &*it) ? 0 : 1;
        }
        VdState span = VdState::Optimal;
        if (lost > tolerated) span = VdState::Offline;
        else if (lost == tolerated && lost != 0) span = VdState::Degraded;
        else if (lost != 0) span = VdState::PartiallyDegraded;
        // Relies on VdState rising in severity from Optimal to Offline.
        worst = std::max(worst, span);
    }
    return worst;
}

void FwDriveStates::recomputeVirtualDrives(ControllerModel& c, uint32_t arrayId) {
    for (VirtualDriveModel& v : c.virtualDrives) {
        if (std::find(v.spans.begin(), v.spans.end(), arrayId) == v.spans.end()) continue;
        // Judges all spans again, not just the changed array, so a virtual drive stays degraded
        // while another of its arrays is.
        const VdState now = stateOf(c, v);
        if (static_cast<uint8_t>(now) == v.state) continue;
        char text[80];
        // The text must be built before the state is overwritten, as it names the old one. A
        // stored state beyond the table is shown as its last entry.
        std::snprintf(text, sizeof text, "State change on VD %02x from %s to %s",
                      static_cast<unsigned>(v.target),
                      kVdStateEventTexts[std::min<size_t>(v.state, std::size(kVdStateEventTexts) - 1)],
                      kVdStateEventTexts[static_cast<uint8_t>(now)]);
        v.state = static_cast<uint8_t>(now);
        FwEventLog::log(c, DriveEvent::kVirtualDriveState, EventClass::Info, EventLocale::kVirtualDrive,
                        text);
    }
}

// Overwrites whatever operation the drive had, so callers check that it is not busy first. The
// drive state is the caller's to change.
void FwDriveStates::startOperation(ControllerModel& c, DriveModel& d, DriveOp op) {
    d.operation = static_cast<uint8_t>(op);
    d.operationPaused = false;
    d.operationProgress = 0;
    d.operationElapsed = 0;
    log(c, kOperationEvents[d.operation].started,
        std::string(kOperationEvents[d.operation].what) + " started on " + name(d));
}

void FwDriveStates::endOperation(ControllerModel& c, DriveModel& d, bool completed) {
    const DriveOp op = static_cast<DriveOp>(d.operation);
    if (op == DriveOp::None || d.operation >= std::size(kOperationEvents)) return;
    const OperationEvents& e = kOperationEvents[d.operation];
    // The operation and its events were read above because this clears the index they come from.
    d.operation = static_cast<uint8_t>(DriveOp::None);
    d.operationPaused = false;
    d.operationProgress = 0;
    d.operationElapsed = 0;
    log(c, completed ? e.done : e.stopped,
        std::string(e.what) + (completed ? " complete on " : " aborted on ") + name(d));
    switch (op) {
        case DriveOp::Rebuild:
            // A stopped rebuild leaves the member offline, from where a rebuild can be started
            // again.
            change(c, d, completed ? DriveState::Online : DriveState::Offline);
            if (ArrayModel* a = arrayHolding(c, d.id)) recomputeVirtualDrives(c, a->id);
            break;
        case DriveOp::Copyback: {
            DriveModel* target = heldDrive(c, d.copybackTarget);
            d.copybackTarget = kNoDrive;
            if (target == nullptr) break;
            // Looked up before anything moves, since it decides the final state of both drives.
            SpareModel* spare = spareOn(c, target->id);
            if (!completed) {
                // The target returns to what it was before the copyback. The source never left its
                // row, so no virtual drive needs recomputing.
                change(c, *target, spare != nullptr ? DriveState::HotSpare : DriveState::UnconfiguredGood);
                break;
            }
            // The target takes the source's row; the source takes the
            // target's place as a spare, or is free.
            ArrayModel* a = arrayHolding(c, d.id);
            // With source 4 and target 9, row list 3, 4, 5 becomes 3, 9, 5. The array must be
            // found beforehand, because afterwards it no longer lists the source.
            if (a != nullptr)
                std::replace(a->drives.begin(), a->drives.end(), uint32_t{d.id}, uint32_t{target->id});
            change(c, *target, DriveState::Online);
            if (spare != nullptr) spare->drive = d.id;
            change(c, d, spare != nullptr ? DriveState::HotSpare : DriveState::UnconfiguredGood);
            if (a != nullptr) recomputeVirtualDrives(c, a->id);
            break;
        }
        // These ran on an unconfigured good drive, which keeps that state whether they finish or
        // are stopped.
        case DriveOp::None:
        case DriveOp::Clear:
        case DriveOp::Erase: break;
    }
}

}  // namespace sim
