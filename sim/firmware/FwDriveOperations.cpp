// The commands that act on one drive: its state, its background operations
// (rebuild, clear, copyback, erase; started, stopped, suspended and resumed,
// moved on by sim/firmware/SimBackground.cpp), locate, mark missing and replace a
// missing member, prepare for removal, instant secure erase and
// reprovisioning, and the drive's progress block. A drive is named by its
// reference in mailbox word 0 (device id and sequence number, so that a
// command meant for the drive as it was before a change is refused), or by
// its device id alone in mailbox bytes 0-1.
// Every command validates first and changes nothing when it refuses.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/FwPatrolRead.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

// The drive cannot leave JBOD: the controller's conversions are used up.
constexpr uint8_t kFwJbodConversionsUsedUp = 0x5F;
// Instant secure erase of a drive that is not secured.
constexpr uint8_t kFwSecureEraseNotAllowed = 0x4D;

// Firmware state codes that a state change may ask for.
struct StateCode {
    uint32_t code;
    DriveState state;
};
constexpr StateCode kSettableStates[] = {
    {0x00, DriveState::UnconfiguredGood},
    {0x01, DriveState::UnconfiguredBad},
    {0x10, DriveState::Offline},
    {0x18, DriveState::Online},
    {0x40, DriveState::Jbod},
};

// The progress block: a bit per running operation, the progress and elapsed
// seconds of each (a rebuild and a copyback share one pair, a clear and an
// erase the other), and a bit per paused operation.
constexpr uint32_t kProgressSize = 32;
constexpr uint32_t kProgressRunning = 0;   // u32
constexpr uint32_t kProgressPaused = 16;   // u32
constexpr uint32_t kPatrolReadBit = 0x02;  // in both words
struct ProgressSlot {
    uint32_t bit;
    uint32_t words;  // u16 progress, u16 elapsed seconds
};
// By DriveOp.
constexpr ProgressSlot kProgressSlots[] = {{0, 0}, {0, 4}, {2, 12}, {3, 4}, {4, 12}};
static_assert(std::size(kProgressSlots) == static_cast<size_t>(DriveOp::Erase) + 1);
static_assert(12 + 4 <= kProgressPaused && kProgressPaused + 4 <= kProgressSize);

// Suspend and resume: byte 4 of the mailbox.
constexpr uint8_t kSuspend = 0;
constexpr uint8_t kResume = 1;

// Erase: type in byte 4, the two patterns in bytes 5 and 6.
constexpr uint8_t kMaxEraseType = 2;

// Reprovisioning is allowed by this bit of the drive information's operations word.
constexpr uint32_t kReprovisionAllowed = 1u << 17;

DriveState driveState(const DriveModel& d) { return static_cast<DriveState>(d.state); }
bool is(const DriveModel& d, DriveState s) { return d.state == static_cast<uint8_t>(s); }

// A drive that neither serves an array nor stands by as a spare.
bool unconfigured(const ControllerModel& c, const DriveModel& d) {
    const FwDevices devices(c, FwDevices::Lookups::Few);
    return !devices.isArrayMember(d.id) && devices.spareKind(d.id) == 0;
}

bool member(const ControllerModel& c, const DriveModel& d) {
    return FwDevices(c, FwDevices::Lookups::Few).isArrayMember(d.id);
}

void recomputeArrayOf(ControllerModel& c, const DriveModel& d) {
    if (ArrayModel* a = FwDriveStates::arrayHolding(c, d.id)) FwDriveStates::recomputeVirtualDrives(c, a->id);
}

// ---- State ----

// A drive holding another controller's configuration is not exposed as JBOD.
bool allowedChange(const ControllerModel& c, const DriveModel& d, DriveState to) {
    const DriveState from = driveState(d);
    const bool free = unconfigured(c, d);
    switch (to) {
        case DriveState::UnconfiguredGood:
            return free && (from == DriveState::UnconfiguredBad || from == DriveState::Jbod);
        case DriveState::UnconfiguredBad: return free && from == DriveState::UnconfiguredGood;
        case DriveState::Jbod:
            return free && !d.foreign && from == DriveState::UnconfiguredGood && c.jbodSupported && c.jbod;
        case DriveState::Offline: return member(c, d) && from == DriveState::Online;
        case DriveState::Online: return member(c, d) && from == DriveState::Offline;
        default: return false;
    }
}

uint8_t setState(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const StateCode* wanted = nullptr;
    for (const StateCode& s : kSettableStates)
        if (s.code == r.mbox[1]) wanted = &s;
    if (wanted == nullptr) return kFwInvalidArgs;
    if (FwDriveStates::busy(*d) || !allowedChange(c, *d, wanted->state)) return kFwWrongState;
    if (is(*d, DriveState::Jbod)) {
        if (c.jbodConversionsLeft == 0) return kFwJbodConversionsUsedUp;
        --c.jbodConversionsLeft;
    }
    FwDriveStates::change(c, *d, wanted->state);
    recomputeArrayOf(c, *d);
    r.changed = true;
    return kFwOk;
}

// ---- Rebuild, clear, copyback, erase ----

// A member that has dropped out of arrays whose virtual drives can still be
// rebuilt: degraded, not offline.
bool rebuildable(const ControllerModel& c, const DriveModel& d) {
    if (!(is(d, DriveState::Offline) || is(d, DriveState::Failed)) || d.missing) return false;
    const ArrayModel* a = nullptr;
    for (const ArrayModel& each : c.arrays)
        for (uint32_t id : each.drives)
            if (id == d.id) a = &each;
    if (a == nullptr) return false;
    bool spanned = false;
    for (const VirtualDriveModel& v : c.virtualDrives) {
        bool spans = false;
        for (uint32_t id : v.spans) spans = spans || id == a->id;
        if (!spans) continue;
        spanned = true;
        if (FwDriveStates::stateOf(c, v) == VdState::Offline) return false;
    }
    return spanned;
}

uint8_t startRebuild(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (FwDriveStates::busy(*d) || !rebuildable(c, *d)) return kFwWrongState;
    FwDriveStates::change(c, *d, DriveState::Rebuild);
    FwDriveStates::startOperation(c, *d, DriveOp::Rebuild);
    r.changed = true;
    return kFwOk;
}

uint8_t startClear(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (FwDriveStates::busy(*d) || !is(*d, DriveState::UnconfiguredGood) || !unconfigured(c, *d))
        return kFwWrongState;
    FwDriveStates::startOperation(c, *d, DriveOp::Clear);
    r.changed = true;
    return kFwOk;
}

// The target must hold what the source gives its array.
uint64_t neededBlocks(const ControllerModel& c, const FwDevices& devices, const DriveModel& source) {
    for (const ArrayModel& a : c.arrays)
        for (uint32_t id : a.drives)
            if (id == source.id && a.blocks != 0) return a.blocks;
    return devices.coercedBlocks(source);
}

// Mailbox word 0 names the target, word 1 the source: an online member.
// The target is an unconfigured good drive or a hot spare.
uint8_t startCopyback(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* target = nullptr;
    DriveModel* source = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[1], &source); status != kFwOk)
        return status;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &target); status != kFwOk)
        return status;
    if (source == target || FwDriveStates::busy(*source) || FwDriveStates::busy(*target) ||
        !is(*source, DriveState::Online) || !member(c, *source))
        return kFwWrongState;
    const FwDevices devices(c, FwDevices::Lookups::Few);
    const bool spare = is(*target, DriveState::HotSpare) && devices.spareKind(target->id) != 0;
    const bool free =
        is(*target, DriveState::UnconfiguredGood) && unconfigured(c, *target) && !target->foreign;
    if (!spare && !free) return kFwWrongState;
    if (devices.coercedBlocks(*target) < neededBlocks(c, devices, *source)) return kFwDriveTooSmall;
    source->copybackTarget = target->id;
    FwDriveStates::change(c, *target, DriveState::Copyback);
    FwDriveStates::startOperation(c, *source, DriveOp::Copyback);
    r.changed = true;
    return kFwOk;
}

uint8_t startErase(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const uint8_t type = static_cast<uint8_t>(r.mbox[1]);
    if (type > kMaxEraseType) return kFwInvalidArgs;
    if (FwDriveStates::busy(*d) || !is(*d, DriveState::UnconfiguredGood) || !unconfigured(c, *d))
        return kFwWrongState;
    d->eraseType = type;
    d->erasePattern1 = static_cast<uint8_t>(r.mbox[1] >> 8);
    d->erasePattern2 = static_cast<uint8_t>(r.mbox[1] >> 16);
    FwDriveStates::startOperation(c, *d, DriveOp::Erase);
    r.changed = true;
    return kFwOk;
}

// Stops the operation on the referenced drive, without its effect.
uint8_t stop(FwRequest& r, DriveOp op) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (d->operation != static_cast<uint8_t>(op)) return kFwWrongState;
    FwDriveStates::endOperation(c, *d, false);
    r.changed = true;
    return kFwOk;
}

uint8_t stopRebuild(FwRequest& r) { return stop(r, DriveOp::Rebuild); }
uint8_t stopClear(FwRequest& r) { return stop(r, DriveOp::Clear); }
uint8_t stopCopyback(FwRequest& r) { return stop(r, DriveOp::Copyback); }
uint8_t stopErase(FwRequest& r) { return stop(r, DriveOp::Erase); }

// A paused operation keeps its progress and does not move with the clock.
uint8_t pause(FwRequest& r, DriveOp op) {
    ControllerModel& c = r.controller;
    if (!c.bgOpSuspendResumeSupported) return kFwUnknownOpcode;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const uint8_t action = static_cast<uint8_t>(r.mbox[1]);
    if (action != kSuspend && action != kResume) return kFwInvalidArgs;
    const bool suspend = action == kSuspend;
    if (d->operation != static_cast<uint8_t>(op) || d->operationPaused == suspend) return kFwWrongState;
    d->operationPaused = suspend;
    FwDriveStates::log(c, suspend ? DriveEvent::kPaused : DriveEvent::kResumed,
                       std::string(op == DriveOp::Rebuild ? "Rebuild" : "Copyback") +
                           (suspend ? " suspended on " : " resumed on ") + FwDriveStates::name(*d));
    r.changed = true;
    return kFwOk;
}

uint8_t pauseRebuild(FwRequest& r) { return pause(r, DriveOp::Rebuild); }
uint8_t pauseCopyback(FwRequest& r) { return pause(r, DriveOp::Copyback); }

uint8_t readProgress(FwRequest& r) {
    const DriveModel* d = FwDriveStates::present(r.controller, static_cast<uint16_t>(r.mbox[0]));
    if (d == nullptr) return kFwNoDevice;
    std::vector<uint8_t> block(kProgressSize);
    uint8_t* b = block.data();
    if (FwDriveStates::busy(*d) && d->operation < std::size(kProgressSlots)) {
        const ProgressSlot& slot = kProgressSlots[d->operation];
        putLe32(b + kProgressRunning, 1u << slot.bit);
        if (d->operationPaused) putLe32(b + kProgressPaused, 1u << slot.bit);
        putLe16(b + slot.words, d->operationProgress);
        putLe16(b + slot.words + 2, d->operationElapsed);
    }
    // The controller's patrol read runs on the drive beside its own operation.
    const ControllerModel& c = r.controller;
    if (c.patrolState == static_cast<uint8_t>(ActivityState::Active) && FwPatrolRead::covers(c, *d)) {
        putLe32(b + kProgressRunning, getLe32(b + kProgressRunning) | kPatrolReadBit);
        if (c.patrolSuspended) putLe32(b + kProgressPaused, getLe32(b + kProgressPaused) | kPatrolReadBit);
    }
    return answerWith(r, block);
}

// ---- Locate, missing, removal ----

uint8_t locate(FwRequest& r, bool on) {
    DriveModel* d = FwDriveStates::present(r.controller, static_cast<uint16_t>(r.mbox[0]));
    if (d == nullptr) return kFwNoDevice;
    if (d->locating == on) return kFwOk;
    d->locating = on;
    FwDriveStates::log(r.controller, on ? DriveEvent::kLocateStarted : DriveEvent::kLocateStopped,
                       (on ? "Locate started on " : "Locate stopped on ") + FwDriveStates::name(*d));
    r.changed = true;
    return kFwOk;
}

uint8_t startLocate(FwRequest& r) { return locate(r, true); }
uint8_t stopLocate(FwRequest& r) { return locate(r, false); }

// An offline or failed member leaves its row, which waits for a
// replacement; the drive itself counts as bad.
uint8_t markMissing(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (FwDriveStates::busy(*d) || !member(c, *d) ||
        !(is(*d, DriveState::Offline) || is(*d, DriveState::Failed)))
        return kFwWrongState;
    d->missing = true;
    FwDriveStates::log(c, DriveEvent::kMarkedMissing, FwDriveStates::name(*d) + " marked missing");
    FwDriveStates::change(c, *d, DriveState::UnconfiguredBad);
    recomputeArrayOf(c, *d);
    r.changed = true;
    return kFwOk;
}

// Mailbox word 0 names the new drive, word 1 the array (its reference in
// the low half) and the row (bits 16-23). The row must have lost its drive
// (pulled or marked missing); the new drive is a free unconfigured good
// drive that holds what the array gives each member. It takes the row and,
// where the array's virtual drives can still be rebuilt, starts its rebuild
// at once; the drive that left the row is no longer a member.
uint8_t replaceMissing(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (c.pdMissingReplaceDenied) return kFwUnknownOpcode;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const uint16_t arrayId = static_cast<uint16_t>(r.mbox[1]);
    const size_t row = static_cast<uint8_t>(r.mbox[1] >> 16);
    if ((r.mbox[1] >> 24) != 0) return kFwInvalidArgs;
    auto array = std::find_if(c.arrays.begin(), c.arrays.end(),
                              [arrayId](const ArrayModel& a) { return a.id == arrayId; });
    if (array == c.arrays.end()) return kFwNoSuchArray;
    if (row >= array->drives.size()) return kFwInvalidArgs;
    const FwDevices devices(c, FwDevices::Lookups::Few);
    const DriveModel* gone = devices.heldDrive(array->drives[row]);
    if (gone != nullptr && FwDevices::present(*gone) && !gone->missing) return kFwWrongState;
    if (FwDriveStates::busy(*d) || !is(*d, DriveState::UnconfiguredGood) || d->foreign ||
        !unconfigured(c, *d) || d->removalReady)
        return kFwWrongState;
    // The array keeps the size it was made with, whatever the new member holds.
    const uint64_t blocks = arrayBlocks(c, *array);
    if (devices.coercedBlocks(*d) < blocks) return kFwDriveTooSmall;
    array->blocks = blocks;
    for (DriveModel& old : c.drives)
        if (old.id == array->drives[row]) old.missing = false;
    array->drives[row] = d->id;
    char text[80];
    std::snprintf(text, sizeof text, " replaced missing drive of array %u row %u",
                  static_cast<unsigned>(arrayId), static_cast<unsigned>(row));
    FwDriveStates::log(c, DriveEvent::kMissingReplaced, FwDriveStates::name(*d) + text);
    FwDriveStates::change(c, *d, DriveState::Offline);
    if (rebuildable(c, *d)) {
        FwDriveStates::change(c, *d, DriveState::Rebuild);
        FwDriveStates::startOperation(c, *d, DriveOp::Rebuild);
    }
    recomputeArrayOf(c, *d);
    r.changed = true;
    return kFwOk;
}

// Only a drive that serves nothing now may be spun down for pulling.
uint8_t prepareForRemoval(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const DriveState s = driveState(*d);
    const bool idle = s == DriveState::UnconfiguredGood || s == DriveState::UnconfiguredBad ||
                      s == DriveState::Offline || s == DriveState::Failed;
    if (!idle || d->removalReady || FwDriveStates::busy(*d)) return kFwWrongState;
    d->removalReady = true;
    d->spunDown = true;
    FwDriveStates::log(c, DriveEvent::kPreparedForRemoval, FwDriveStates::name(*d) + " prepared for removal");
    r.changed = true;
    return kFwOk;
}

uint8_t undoPrepareForRemoval(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (!d->removalReady) return kFwWrongState;
    d->removalReady = false;
    d->spunDown = false;
    FwDriveStates::log(c, DriveEvent::kRemovalUndone, FwDriveStates::name(*d) + " removal cancelled");
    r.changed = true;
    return kFwOk;
}

// ---- Instant secure erase, reprovisioning ----

// What the drive held is gone: its data (with any configuration from
// elsewhere) and its security with the key that locked it.
void forget(DriveModel& d) {
    d.foreign = false;
    d.secured = false;
    d.locked = false;
    d.foreignKey = false;
    d.needsKeyManager = false;
    d.keyId.clear();
}

uint8_t instantSecureErase(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    if (!d->secured && !d->foreignKey) return kFwSecureEraseNotAllowed;
    if (FwDriveStates::busy(*d) || !unconfigured(c, *d)) return kFwWrongState;
    forget(*d);
    FwDriveStates::log(c, DriveEvent::kSecureErased, FwDriveStates::name(*d) + " instantly secure erased");
    r.changed = true;
    return kFwOk;
}

// A drive the firmware offers to reprovision is erased and put back into
// service as unconfigured good.
uint8_t reprovision(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const bool unconfiguredState =
        is(*d, DriveState::UnconfiguredGood) || is(*d, DriveState::UnconfiguredBad);
    if ((d->infoOps & kReprovisionAllowed) == 0 || !unconfiguredState || FwDriveStates::busy(*d) ||
        !unconfigured(c, *d))
        return kFwWrongState;
    forget(*d);
    d->infoOps &= ~kReprovisionAllowed;
    FwDriveStates::log(c, DriveEvent::kReprovisioned, FwDriveStates::name(*d) + " reprovisioned");
    if (!is(*d, DriveState::UnconfiguredGood)) FwDriveStates::change(c, *d, DriveState::UnconfiguredGood);
    r.changed = true;
    return kFwOk;
}

constexpr FwNeeds kLogs = FwNeeds::ModelAndNewEvents;
const FwRegistration registrations[] = {
    {kDcmdPdSetState, setState, kLogs},
    {kDcmdPdStartRebuild, startRebuild, kLogs},
    {kDcmdPdStopRebuild, stopRebuild, kLogs},
    {kDcmdPdStartClear, startClear, kLogs},
    {kDcmdPdStopClear, stopClear, kLogs},
    {kDcmdPdGetProgress, readProgress},
    {kDcmdPdStartLocate, startLocate, kLogs},
    {kDcmdPdStopLocate, stopLocate, kLogs},
    {kDcmdPdMarkMissing, markMissing, kLogs},
    {kDcmdPdReplaceMissing, replaceMissing, kLogs},
    {kDcmdPdPrepareForRemoval, prepareForRemoval, kLogs},
    {kDcmdPdUndoPrepareForRemoval, undoPrepareForRemoval, kLogs},
    {kDcmdPdStartCopyback, startCopyback, kLogs},
    {kDcmdPdStopCopyback, stopCopyback, kLogs},
    {kDcmdPdInstantSecureErase, instantSecureErase, kLogs},
    {kDcmdPdReprovision, reprovision, kLogs},
    {kDcmdPdPauseRebuild, pauseRebuild, kLogs},
    {kDcmdPdPauseCopyback, pauseCopyback, kLogs},
    {kDcmdPdStartErase, startErase, kLogs},
    {kDcmdPdStopErase, stopErase, kLogs},
};

}  // namespace
}  // namespace sim
