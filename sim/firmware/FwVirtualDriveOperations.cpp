// The commands that act on one virtual drive: consistency check,
// initialization, suspend and resume of its background operations,
// reconstruction, secure erase, making it secure, lifting blocked access,
// the bad-block table, the consistent flag and protection information. Each
// validates the drive's reference and state and then changes the model, or
// refuses and changes nothing; what it starts runs on the host's clock.
#include "sim/firmware/FwVirtualDriveOperations.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"
#include "sim/firmware/FwVdRef.h"

namespace sim {
namespace {

// Statuses of a refused operation.
constexpr uint8_t kFwNotPossible = 0x32;   // the drive's level or state does not allow it
constexpr uint8_t kFwBusy = 0x33;          // another operation runs on the drive
constexpr uint8_t kFwNotRunning = 0x34;    // nothing to stop, suspend or resume
constexpr uint8_t kFwNoKey = 0x35;         // the controller has no security key
constexpr uint8_t kFwNotCapable = 0x36;    // a member drive cannot encrypt
constexpr uint8_t kFwDriveNotFree = 0x37;  // a drive to add is not unconfigured good

// Event codes.
constexpr uint16_t kEventCcStarted = 0x0100;
constexpr uint16_t kEventCcDone = 0x0101;
constexpr uint16_t kEventCcStopped = 0x0102;
constexpr uint16_t kEventInitStarted = 0x0103;
constexpr uint16_t kEventInitDone = 0x0104;
constexpr uint16_t kEventInitStopped = 0x0105;
constexpr uint16_t kEventBgiDone = 0x0106;
constexpr uint16_t kEventSuspended = 0x0107;
constexpr uint16_t kEventResumed = 0x0108;
constexpr uint16_t kEventReconStarted = 0x0109;
constexpr uint16_t kEventReconDone = 0x010A;
constexpr uint16_t kEventSecured = 0x010B;
constexpr uint16_t kEventBadBlocksCleared = 0x010C;
constexpr uint16_t kEventAccessRestored = 0x010D;
constexpr uint16_t kEventConsistentSet = 0x010E;
constexpr uint16_t kEventEraseStarted = 0x010F;
constexpr uint16_t kEventEraseStopped = 0x0110;
constexpr uint16_t kEventPiDisabled = 0x0111;
constexpr uint16_t kEventBgiStarted = 0x0112;
constexpr uint16_t kEventBgiStopped = 0x0113;
constexpr uint16_t kEventEraseDone = 0x0114;

// Mailbox: byte 4 (the low byte of word 1) chooses among an operation's forms.
uint8_t choiceOf(const FwRequest& r) { return static_cast<uint8_t>(r.mbox[1]); }
// The index must stay between 0 and 3, since a larger one would shift the 32-bit word by its whole
// width or more. Index 0 gives the same byte as choiceOf.
uint8_t byteOfWord1(const FwRequest& r, unsigned index) {
    return static_cast<uint8_t>(r.mbox[1] >> (8 * index));
}

// Indexes into kVdOperations.
constexpr size_t kCc = 0;
// These positions are also the bit numbers putOperations reports to the host, so reconstruction is
// bit 3 (0x08) in the running word. Reordering kVdOperations without these constants would start,
// stop or finish the wrong operation, and would change the replies as well.
constexpr size_t kBgi = 1;
constexpr size_t kFgi = 2;
constexpr size_t kRecon = 3;

constexpr uint8_t kAllAccess = 255;  // target id that names every virtual drive

std::string vdText(const char* what, const VirtualDriveModel& v) {
    return std::string(what) + " on VD " + std::to_string(v.target);
}

void logVd(ControllerModel& c, uint16_t code, const char* what, const VirtualDriveModel& v,
           EventClass eventClass = EventClass::Info) {
    FwEventLog::log(c, code, eventClass, EventLocale::kVirtualDrive, vdText(what, v));
}

// A suspended operation still counts, because pause leaves its running flag set. Secure erase is
// not in the table and has its own flag, so a command that must exclude it also tests v.erasing.
bool anyRunning(const VirtualDriveModel& v) {
    return std::any_of(std::begin(kVdOperations), std::end(kVdOperations),
                       [&v](const VdOperation& op) { return v.*op.running; });
}

// Makes no check of its own: callers test anyRunning first, which keeps a drive to one table
// operation at a time. The counters are reset so that the progress block does not begin with
// figures left from an earlier run.
void start(VirtualDriveModel& v, size_t op) {
    const VdOperation& o = kVdOperations[op];
    v.*o.running = true;
    v.*o.paused = false;
    v.*o.progress = 0;
    v.*o.elapsed = 0;
}

// For an operation ended early. Completion goes through endVdOperation instead, which applies the
// result; nothing here touches the consistent flag or the initialization state, so a caller that
// needs them changed does so itself.
void stop(VirtualDriveModel& v, size_t op) {
    const VdOperation& o = kVdOperations[op];
    v.*o.running = false;
    v.*o.paused = false;
    v.*o.progress = 0;
    v.*o.elapsed = 0;
}

// True for a level with two mirror copies or with parity. A consistency check compares data with
// its redundancy, so on a plain striped drive it would have nothing to compare.
bool redundant(const VirtualDriveModel& v) {
    const FwLevel& level = fwLevel(v);
    return level.mirrorCopies == 2 || level.parityDrives != 0;
}

// ---- Consistency check and initialization ----

uint8_t startCc(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    const bool usable = v->state == static_cast<uint8_t>(VdState::Optimal) ||
                        v->state == static_cast<uint8_t>(VdState::PartiallyDegraded);
    // Level and state are tested before activity, so a drive that can never be checked answers
    // kFwNotPossible even while it is busy.
    if (!redundant(*v) || !usable) return kFwNotPossible;
    if (anyRunning(*v) || v->erasing) return kFwBusy;
    start(*v, kCc);
    logVd(r.controller, kEventCcStarted, "Consistency check started", *v);
    r.changed = true;
    return kFwOk;
}

// The check's stop also ends a background initialization: the controller
// has no stop of its own for that.
uint8_t stopCc(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    // The check is looked at first, and the background initialization is ended only when no check
    // runs. Neither branch alters the consistent flag, so a drive whose background initialization
    // is aborted can be given another by beginBackgroundInit.
    if (v->ccRunning) {
        stop(*v, kCc);
        logVd(r.controller, kEventCcStopped, "Consistency check aborted", *v, EventClass::Warning);
    } else if (v->bgiRunning) {
        stop(*v, kBgi);
        logVd(r.controller, kEventBgiStopped, "Background initialization aborted", *v, EventClass::Warning);
    } else {
        return kFwNotRunning;
    }
    r.changed = true;
    return kFwOk;
}

// A fast initialization clears the drive at once; a full one writes every
// block and runs in the background.
uint8_t startInit(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    const uint8_t full = choiceOf(r);
    if (full > 1) return kFwInvalidArgs;
    if (anyRunning(*v) || v->erasing) return kFwBusy;
    // The fast form finishes inside this command: no operation is started, the progress block
    // never shows it, and the log gets the completion event without a start event. The full form
    // changes neither init nor consistent here; endVdOperation sets both when the run ends.
    if (full == 0) {
        v->init = static_cast<uint8_t>(VdInit::Quick);
        v->consistent = true;
        logVd(r.controller, kEventInitDone, "Fast initialization complete", *v);
    } else {
        start(*v, kFgi);
        logVd(r.controller, kEventInitStarted, "Initialization started", *v);
    }
    r.changed = true;
    return kFwOk;
}

uint8_t stopInit(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (!v->fgiRunning) return kFwNotRunning;
    stop(*v, kFgi);
    // A run cut short has written part of the drive, so data and redundancy can no longer be
    // assumed to match, even if the drive was consistent before the start.
    v->consistent = false;
    logVd(r.controller, kEventInitStopped, "Initialization aborted", *v, EventClass::Warning);
    r.changed = true;
    return kFwOk;
}

// ---- Suspend and resume ----

// Suspends (form 0) or resumes (form 1) the listed operations that run.
uint8_t pause(FwRequest& r, std::initializer_list<size_t> ops) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    const uint8_t resume = choiceOf(r);
    if (resume > 1) return kFwInvalidArgs;
    bool changed = false;
    for (size_t op : ops) {
        const VdOperation& o = kVdOperations[op];
        // Skips an operation that is idle or already in the wanted state. Suspending (resume 0)
        // passes over one with paused set; resuming (resume 1) passes over one with paused clear.
        if (!(v->*o.running) || (v->*o.paused) != (resume == 1)) continue;
        v->*o.paused = resume == 0;
        changed = true;
    }
    // Reached with nothing changed when no listed operation runs, and also when a running one is
    // suspended twice or resumed without having been suspended. If several operations change
    // together, a single event covers them.
    if (!changed) return kFwNotRunning;
    if (resume == 0) logVd(r.controller, kEventSuspended, "Background operation suspended", *v);
    else logVd(r.controller, kEventResumed, "Background operation resumed", *v);
    r.changed = true;
    return kFwOk;
}

// Foreground initialization is in neither list, so a drive running only that answers kFwNotRunning
// to both commands.
uint8_t pauseOperation(FwRequest& r) { return pause(r, {kCc, kBgi}); }
uint8_t pauseReconstruction(FwRequest& r) { return pause(r, {kRecon}); }

// ---- Reconstruction ----

// The request, 136 bytes.
constexpr uint32_t kReconRef = 0;  // u32, the reference word
// 1 adds the listed drives and 2 removes them. 0 means a change of level alone when no drives are
// listed, and growth in place when some are.
constexpr uint32_t kReconOperation = 4;
constexpr uint32_t kReconLevel = 5;
constexpr uint32_t kReconCount = 6;
constexpr uint32_t kReconPercent = 7;  // an expansion's share of the free space
constexpr uint32_t kReconDrives = 8;   // u16 device id, u16 sequence number each
constexpr uint32_t kReconDriveSize = 4;
constexpr uint32_t kReconRoom = 32;
constexpr uint32_t kReconSize = 136;
static_assert(kReconDrives + kReconDriveSize * kReconRoom == kReconSize);
constexpr uint8_t kAddDrives = 1;
constexpr uint8_t kRemoveDrives = 2;

// The limits are pointers to members of the controller model, so they are read from the controller
// that gets the request. A level code without a row in the table below is refused with
// kFwInvalidArgs.
struct LevelLimits {
    uint8_t code;  // the firmware's level code
    RaidLevel level;
    uint8_t ControllerModel::*minDrives;
    uint16_t ControllerModel::*maxDrives;
};
constexpr LevelLimits kReconLevels[] = {
    {0, RaidLevel::Raid0, &ControllerModel::raid0MinDrives, &ControllerModel::raid0MaxDrives},
    {1, RaidLevel::Raid1, &ControllerModel::raid1MinDrives, &ControllerModel::raid1MaxDrives},
    {5, RaidLevel::Raid5, &ControllerModel::raid5MinDrives, &ControllerModel::raid5MaxDrives},
    {6, RaidLevel::Raid6, &ControllerModel::raid6MinDrives, &ControllerModel::raid6MaxDrives},
};

// Counts the drives' worth of space that holds data at the level v has now: a mirror of 6 drives
// gives 3, and single parity over 4 drives gives 3. Too few drives for the parity give 0 instead
// of wrapping round. Since the level is read from v, a caller that changes v.level gets a
// different answer before and after.
size_t dataDrives(const VirtualDriveModel& v, size_t drives) {
    const FwLevel& level = fwLevel(v);
    if (level.mirrorCopies == 2) return drives / 2;
    return drives > level.parityDrives ? drives - level.parityDrives : 0;
}

// Growth in place: the request lists exactly the drive's members, its own
// level and, in byte 7, the share (1 to 100 %) of the free space after its
// span that it takes. Only a drive whose span is the last on its array can
// grow: another span behind it would be overrun.
uint8_t expand(FwRequest& r, VirtualDriveModel& v) {
    // Entered from reconstruct, which has already matched the reference and limited the drive
    // count to 32. The loop below relies on that limit: the last possible entry starts at byte 132
    // and ends with the 136-byte request.
    ControllerModel& c = r.controller;
    const uint8_t* d = r.data;
    const uint8_t percent = d[kReconPercent];
    if (percent == 0 || percent > 100) return kFwInvalidArgs;
    const LevelLimits* limits = std::find_if(std::begin(kReconLevels), std::end(kReconLevels),
                                             [&](const LevelLimits& l) { return l.code == d[kReconLevel]; });
    if (limits == std::end(kReconLevels) || static_cast<uint8_t>(limits->level) != v.level)
        return kFwInvalidArgs;
    if (v.spans.size() != 1 || v.state != static_cast<uint8_t>(VdState::Optimal)) return kFwNotPossible;
    if (anyRunning(v) || v.erasing) return kFwBusy;
    const ArrayModel* array = findArray(c, v.spans[0]);
    if (array == nullptr) return kFwNotPossible;
    std::unordered_set<uint32_t> listed;
    for (uint32_t i = 0; i < d[kReconCount]; ++i) {
        const uint8_t* entry = d + kReconDrives + kReconDriveSize * i;
        const DriveModel* drive = findDrive(c, getLe16(entry));
        if (drive == nullptr || drive->pulled) return kFwNoDevice;
        if (drive->sequence != getLe16(entry + 2)) return kFwSequenceMismatch;
        listed.insert(drive->id);
    }
    // Order does not matter, but each member must be listed exactly once. The size test catches
    // repeats: for members 1, 2, 3 the list 1, 2, 3, 3 gives an equal set, but its 3 ids do not
    // match the count of 4.
    if (listed != std::unordered_set<uint32_t>(array->drives.begin(), array->drives.end()) ||
        listed.size() != d[kReconCount])
        return kFwInvalidArgs;
    uint64_t end = 0;
    for (const SpanExtent& e : spanExtents(c, c.virtualDrives))
        if (e.array == array->id && e.target == v.target) end = e.start + e.blocks;
    // Spans that lie before this one on the array do no harm, as the growth begins at this drive's
    // own end.
    for (const SpanExtent& e : spanExtents(c, c.virtualDrives))
        if (e.array == array->id && e.target != v.target && e.start >= end) return kFwNotPossible;
    const uint64_t size = arrayBlocks(c, *array);
    // The share is taken per member and then scaled by the drives that hold data. With 1000 blocks
    // per member, the span ending at 600 and 50 percent asked, each member gives 200, and single
    // parity over 4 drives grows by 600. The division rounds down, so a small share of little
    // space can come to 0, which is refused below.
    const uint64_t perDrive = size > end ? (size - end) * percent / 100 : 0;
    const uint64_t growth = perDrive * dataDrives(v, array->drives.size());
    if (growth == 0) return kFwNotPossible;
    // With both lists empty and the level unchanged, applyReconstruction computes the old size
    // again and adds reconGrowth to it. The drive's block count stays as it is until then.
    v.reconAdd.clear();
    v.reconRemove.clear();
    v.reconLevel = v.level;
    v.reconGrowth = growth;
    start(v, kRecon);
    logVd(c, kEventReconStarted, "Expansion started", v);
    r.changed = true;
    return kFwOk;
}

uint8_t reconstruct(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(c, r.mbox[0], v); s != kFwOk) return s;
    const uint8_t* d = r.data;
    // The request repeats the reference word in its data, and both copies must agree. The sequence
    // check made on the mailbox word therefore holds for the data too.
    if (getLe32(d + kReconRef) != r.mbox[0]) return kFwInvalidArgs;
    const uint8_t operation = d[kReconOperation];
    const uint8_t count = d[kReconCount];
    if (operation > kRemoveDrives || count > kReconRoom) return kFwInvalidArgs;
    // Drives listed without an operation: the drive grows in place over them.
    if (operation == 0 && count != 0) return expand(r, *v);
    // Operation 0 with drives listed has already gone to expand, so what this still catches is an
    // add or a remove that names no drives.
    if ((operation == 0) != (count == 0)) return kFwInvalidArgs;
    const LevelLimits* limits = std::find_if(std::begin(kReconLevels), std::end(kReconLevels),
                                             [&](const LevelLimits& l) { return l.code == d[kReconLevel]; });
    if (limits == std::end(kReconLevels)) return kFwInvalidArgs;
    // One span is required because the members are changed through spans[0] alone, both in the
    // checks here and in applyReconstruction.
    if (v->spans.size() != 1 || v->state != static_cast<uint8_t>(VdState::Optimal)) return kFwNotPossible;
    if (anyRunning(*v) || v->erasing) return kFwBusy;
    ArrayModel* array = findArray(c, v->spans[0]);
    if (array == nullptr) return kFwNotPossible;

    std::unordered_set<uint32_t> members(array->drives.begin(), array->drives.end());
    std::unordered_set<uint32_t> listed;
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = d + kReconDrives + kReconDriveSize * i;
        const uint16_t id = getLe16(entry);
        DriveModel* drive = findDrive(c, id);
        if (drive == nullptr || drive->pulled) return kFwNoDevice;
        if (drive->sequence != getLe16(entry + 2)) return kFwSequenceMismatch;
        // A repeated id would be counted twice in the new member total, and an added drive would
        // be put in the array twice.
        if (!listed.insert(id).second) return kFwInvalidArgs;
        if (operation == kAddDrives &&
            (members.count(id) != 0 || drive->state != static_cast<uint8_t>(DriveState::UnconfiguredGood)))
            return kFwDriveNotFree;
        if (operation == kRemoveDrives && members.count(id) == 0) return kFwInvalidArgs;
        ids.push_back(id);
    }
    // The subtraction cannot wrap: the ids to remove are distinct and were each found among the
    // members. For a change of level alone count is 0, so the present members are tested against
    // the new level's limits.
    const size_t after = operation == kAddDrives ? members.size() + count : members.size() - count;
    if (after < c.*limits->minDrives || after > c.*limits->maxDrives) return kFwNotPossible;

    // The plan is only recorded here; members, level and size change when the operation ends.
    // reconGrowth is not set, so this path relies on its being 0, as applyReconstruction leaves
    // it.
    v->reconAdd = operation == kAddDrives ? ids : std::vector<uint32_t>{};
    v->reconRemove = operation == kRemoveDrives ? ids : std::vector<uint32_t>{};
    v->reconLevel = static_cast<uint8_t>(limits->level);
    start(*v, kRecon);
    logVd(c, kEventReconStarted, "Reconstruction started", *v);
    r.changed = true;
    return kFwOk;
}

// The drive takes its new members and level; each member gives it what it
// gave before, and the drive's reference moves on.
void applyReconstruction(ControllerModel& c, VirtualDriveModel& v) {
    ArrayModel* array = v.spans.size() == 1 ? findArray(c, v.spans[0]) : nullptr;
    if (array != nullptr) {
        // Must come before the member list and v.level change, since the share of each member
        // follows from the old layout. For example, 3000 blocks on 4 drives with single parity are
        // 1000 per member; after adding one drive and moving to double parity, 5 drives hold data
        // on 3, which is 3000 blocks again.
        const size_t before = dataDrives(v, array->drives.size());
        const uint64_t perDrive = before != 0 ? v.blocks / before : 0;
        std::unordered_set<uint32_t> removed(v.reconRemove.begin(), v.reconRemove.end());
        // Remaining members keep their order and new ones go to the end. A listed drive that
        // findDrive no longer finds is passed over when the states are set.
        std::erase_if(array->drives, [&removed](uint32_t id) { return removed.count(id) != 0; });
        array->drives.insert(array->drives.end(), v.reconAdd.begin(), v.reconAdd.end());
        for (uint32_t id : v.reconRemove)
            if (DriveModel* d = findDrive(c, id))
                d->state = static_cast<uint8_t>(DriveState::UnconfiguredGood);
        for (uint32_t id : v.reconAdd)
            if (DriveModel* d = findDrive(c, id)) d->state = static_cast<uint8_t>(DriveState::Online);
        v.level = v.reconLevel;
        v.blocks = perDrive * dataDrives(v, array->drives.size()) + v.reconGrowth;
    }
    v.reconGrowth = 0;
    v.reconAdd.clear();
    v.reconRemove.clear();
    // A host that still holds the old reference word now gets kFwSequenceMismatch from resolveVd
    // and has to read the drive's sequence number again.
    ++v.sequence;
}

// ---- Security, erase, flags ----

std::vector<DriveModel*> memberDrives(ControllerModel& c, const VirtualDriveModel& v) {
    // Arrays and drives that cannot be found are left out without an error, so the result may be
    // empty or shorter than the member list. The pointers lead into the controller's own drive
    // list and must not be kept across a change to it.
    std::vector<DriveModel*> drives;
    for (uint32_t arrayId : v.spans)
        if (ArrayModel* a = findArray(c, arrayId))
            for (uint32_t id : a->drives)
                if (DriveModel* d = findDrive(c, id)) drives.push_back(d);
    return drives;
}

uint8_t makeSecure(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(c, r.mbox[0], v); s != kFwOk) return s;
    if (!c.keyAssigned) return kFwNoKey;
    if (v->secured) return kFwNotPossible;
    const std::vector<DriveModel*> drives = memberDrives(c, *v);
    // Without this test a drive with no members found would pass the capability loop untested and
    // be marked secured.
    if (drives.empty()) return kFwNotPossible;
    // Every member is checked before the first one is marked, so a refusal leaves no drive secured
    // on its own.
    for (const DriveModel* d : drives)
        if (!d->securityCapable) return kFwNotCapable;
    for (DriveModel* d : drives) d->secured = true;
    v->secured = true;
    logVd(c, kEventSecured, "Secured", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t clearBadBlocks(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    // An empty table counts as success, with no event and without marking the model changed.
    if (v->badBlocks == 0) return kFwOk;
    v->badBlocks = 0;
    logVd(r.controller, kEventBadBlocksCleared, "Bad block table cleared", *v);
    r.changed = true;
    return kFwOk;
}

// Target 255 lifts blocked access on every virtual drive; the sequence
// number then is not one drive's and is not checked.
uint8_t removeBlockedAccess(FwRequest& r) {
    ControllerModel& c = r.controller;
    std::vector<VirtualDriveModel*> drives;
    // With no virtual drives at all this form still succeeds, as the list is just empty. A single
    // target must carry the current sequence number.
    if (vdTargetOf(r.mbox[0]) == kAllAccess) {
        for (VirtualDriveModel& v : c.virtualDrives) drives.push_back(&v);
    } else {
        VirtualDriveModel* v = nullptr;
        if (const uint8_t s = resolveVd(c, r.mbox[0], v); s != kFwOk) return s;
        drives.push_back(v);
    }
    // Only the block an offline SSD cache volume put on a drive is lifted: a
    // drive whose own access policy is blocked stays so.
    for (VirtualDriveModel* v : drives) {
        if (!v->cacheBlocked) continue;
        v->cacheBlocked = false;
        logVd(c, kEventAccessRestored, "Blocked access removed", *v);
        r.changed = true;
    }
    return kFwOk;
}

// Words: the target id, then the value.
uint8_t setConsistent(FwRequest& r) {
    // The whole word is the target id here, not a reference. A word with a sequence number in its
    // upper half, such as 0x00020001, does not find drive 1 and answers kFwNoDevice.
    VirtualDriveModel* v = findVd(r.controller, r.mbox[0]);
    if (v == nullptr) return kFwNoDevice;
    if (r.mbox[1] > 1) return kFwInvalidArgs;
    const bool consistent = r.mbox[1] == 1;
    if (v->consistent == consistent) return kFwOk;
    v->consistent = consistent;
    logVd(r.controller, kEventConsistentSet, consistent ? "Marked consistent" : "Marked inconsistent", *v);
    r.changed = true;
    return kFwOk;
}

// Mailbox bytes 4 to 7: the mode, the two patterns, a flag.
uint8_t startSecureErase(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (v->erasing || anyRunning(*v)) return kFwBusy;
    v->erasing = true;
    // A word 1 of 0x0155AA02 gives mode 0x02, first pattern 0xAA, second pattern 0x55 and a flag
    // of 1. Only a flag of exactly 1 asks for the drive to be deleted when the erase ends;
    // endVdErase acts on it.
    v->eraseMode = byteOfWord1(r, 0);
    v->erasePattern1 = byteOfWord1(r, 1);
    v->erasePattern2 = byteOfWord1(r, 2);
    v->eraseDelete = byteOfWord1(r, 3) == 1;
    v->eraseProgress = 0;
    v->eraseElapsed = 0;
    logVd(r.controller, kEventEraseStarted, "Secure erase started", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t stopSecureErase(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (!v->erasing) return kFwNotRunning;
    v->erasing = false;
    // Dropped along with the erase, so the wish to delete the drive does not outlive the run it
    // was sent with.
    v->eraseDelete = false;
    v->eraseProgress = 0;
    v->eraseElapsed = 0;
    logVd(r.controller, kEventEraseStopped, "Secure erase stopped", *v, EventClass::Warning);
    r.changed = true;
    return kFwOk;
}

uint8_t disableProtectionInfo(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    // This command has a status of its own for a drive without protection
    // information.
    constexpr uint8_t kFwPiNotEnabled = 0x01;
    if (v->piType == 0) return kFwPiNotEnabled;
    v->piType = 0;
    logVd(r.controller, kEventPiDisabled, "Protection information disabled", *v);
    r.changed = true;
    return kFwOk;
}

constexpr FwNeeds kLogs = FwNeeds::ModelAndNewEvents;
const FwRegistration registrations[] = {
    {kDcmdLdRemoveBlockedAccess, removeBlockedAccess, kLogs},
    {kDcmdLdStartConsistencyCheck, startCc, kLogs},
    {kDcmdLdStopConsistencyCheck, stopCc, kLogs},
    {kPrvLdSetConsistent, setConsistent, kLogs},
    {kDcmdLdStartInit, startInit, kLogs},
    {kDcmdLdStopInit, stopInit, kLogs},
    {kDcmdLdReconstruct, reconstruct, kLogs},
    {kDcmdLdMakeSecure, makeSecure, kLogs},
    {kDcmdLdClearBadBlockTable, clearBadBlocks, kLogs},
    {kDcmdLdPauseReconstruction, pauseReconstruction, kLogs},
    {kDcmdLdPauseOperation, pauseOperation, kLogs},
    {kDcmdLdStartSecureErase, startSecureErase, kLogs},
    {kDcmdLdStopSecureErase, stopSecureErase, kLogs},
    {kDcmdLdDisableProtectionInfo, disableProtectionInfo, kLogs},
};

}  // namespace

namespace {

// Bits of the allowed-operations word that follow what runs on the drive.
constexpr uint32_t kSuspend = 1u << 17;
constexpr uint32_t kResume = 1u << 18;

// A suspended operation has both running and paused set, so suspend is offered for one that runs
// unpaused and resume for one that is paused. An idle drive gets neither bit.
uint32_t runBits(const VirtualDriveModel& v) {
    const bool running = std::any_of(std::begin(kVdOperations), std::end(kVdOperations),
                                     [&](const VdOperation& o) { return v.*o.running && !(v.*o.paused); });
    const bool paused = std::any_of(std::begin(kVdOperations), std::end(kVdOperations),
                                    [&](const VdOperation& o) { return v.*o.running && v.*o.paused; });
    return (running ? kSuspend : 0) | (paused ? kResume : 0);
}

}  // namespace

// While an erase runs it may be stopped, not started again.
constexpr uint32_t kStartErase = 1u << 21;
constexpr uint32_t kStopErase = 1u << 22;

// Starts from the word stored in the model and replaces the parts that follow current activity.
// During an erase a stored 0x00200000 is answered as 0x00400000, while a word with neither erase
// bit gains none.
uint32_t currentVdOps(const VirtualDriveModel& v) {
    uint32_t ops = (v.allowedOps & ~(kSuspend | kResume)) | runBits(v);
    if (v.erasing && (ops & (kStartErase | kStopErase)) != 0) ops = (ops & ~kStartErase) | kStopErase;
    return ops;
}

void endVdErase(ControllerModel& c, VirtualDriveModel& v) {
    v.erasing = false;
    v.eraseProgress = 0;
    v.eraseElapsed = 0;
    // Logged before the removal below because the text needs the drive's target id. When
    // eraseDelete was set, the caller must not use v after this function returns.
    logVd(c, kEventEraseDone, "Secure erase complete", v);
    if (!v.eraseDelete) return;
    v.eraseDelete = false;
    removeVirtualDrive(c, v);
}

uint32_t offeredVdOps(const ControllerModel& c, const VirtualDriveModel& v) {
    // Bits of the allowed-operations word that depend on the drive.
    constexpr uint32_t kCheck = 1u << 2;
    constexpr uint32_t kExpand = 1u << 4;
    constexpr uint32_t kSecure = 1u << 6;
    constexpr uint32_t kDisableSnapshots = 1u << 8;
    constexpr uint32_t kHasMirror = 1u << 16;
    constexpr uint32_t kSecureErase = 1u << 21;
    constexpr uint32_t kStopSecureErase = 1u << 22;
    // Begins with every bit set and clears those the drive or controller rules out, so a bit not
    // named here stays offered. Unlike currentVdOps, it does not look at the stored allowedOps.
    uint32_t ops = (UINT32_MAX & ~(kSuspend | kResume)) | runBits(v);
    const bool redundant = v.level != static_cast<uint8_t>(RaidLevel::Raid0);
    if (!redundant || c.vdCcDenied || v.state != static_cast<uint8_t>(VdState::Optimal)) ops &= ~kCheck;
    if (!c.vdReconstructionSupported || v.ssdCache) ops &= ~kExpand;
    if (v.secured || !c.securitySupported) ops &= ~kSecure;
    if (!v.snapshots) ops &= ~kDisableSnapshots;
    if (!v.mirrored) ops &= ~kHasMirror;
    // Exactly one of the two erase bits is left, depending on whether an erase runs.
    if (v.erasing) ops &= ~kSecureErase;
    else ops &= ~kStopSecureErase;
    return ops;
}

void beginBackgroundInit(ControllerModel& c, VirtualDriveModel& v) {
    const FwLevel& level = fwLevel(v);
    // Applies to parity levels only, so mirrors are passed over. A drive already marked consistent
    // has nothing to build, and one with an operation running is left alone; in each of these
    // cases the function returns without an event or a status.
    if (level.parityDrives == 0 || v.ssdCache || v.bgiDisabled || v.consistent || anyRunning(v)) return;
    start(v, kBgi);
    logVd(c, kEventBgiStarted, "Background initialization started", v);
}

// Applies the result of a finished operation and logs it. The running flag and counters are left
// as they are, and an index outside the four operations does nothing.
void endVdOperation(ControllerModel& c, VirtualDriveModel& v, size_t op) {
    switch (op) {
        case kCc:
            v.consistent = true;
            logVd(c, kEventCcDone, "Consistency check complete", v);
            break;
        case kBgi:
            v.consistent = true;
            logVd(c, kEventBgiDone, "Background initialization complete", v);
            break;
        case kFgi:
            // The full initialization is recorded here rather than at its start, so an aborted run
            // never shows as a full one.
            v.init = static_cast<uint8_t>(VdInit::Full);
            v.consistent = true;
            logVd(c, kEventInitDone, "Initialization complete", v);
            break;
        case kRecon:
            // Also ends an expansion, which runs under the same index, so its closing event reads
            // as a reconstruction too.
            applyReconstruction(c, v);
            logVd(c, kEventReconDone, "Reconstruction complete", v);
            break;
        default: break;
    }
}

}  // namespace sim
