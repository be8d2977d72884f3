// Snapshots of a virtual drive: enabled with a repository (another virtual
// drive that holds the saved blocks and a share of its space), taken at the
// controller's time (several drives in one command, each optionally with a
// view), deleted, and viewed. A snapshot is named by the time it was taken;
// a view shows one snapshot as a drive of its own, with a target id apart
// from every virtual drive's. The repository answers which drives it serves
// and the spaces it holds free; space a drive gives back stays recoverable
// for it until the repository is cleaned.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwVdRef.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {
namespace {

constexpr uint8_t kFwNotSupported = 0x3D;            // the controller takes no snapshots
constexpr uint8_t kFwSnapshotState = kFwWrongState;  // snapshots are (not) enabled on the drive
constexpr uint8_t kFwNoSnapshot = 0x23;              // no snapshot or view with that time
constexpr uint8_t kFwNoRoom = 0x0B;  // the repository space or the view target ids are all held

constexpr uint16_t kEventEnabled = 0x0130;
constexpr uint16_t kEventDisabled = 0x0131;
constexpr uint16_t kEventTaken = 0x0132;
constexpr uint16_t kEventDeleted = 0x0133;
constexpr uint16_t kEventViewCreated = 0x0134;
constexpr uint16_t kEventViewDeleted = 0x0135;
constexpr uint16_t kEventCleaned = 0x0136;

// Same value as kNoSource, and one past kLastViewTarget, so a view created here does not get this
// id.
constexpr uint16_t kNoRepository = 255;
constexpr size_t kMaxSnapshots = 32;  // of one drive; beyond, the oldest goes (unless kept)
// Views get their ids from 64 to 254, which is 191 ids. The range leaves out 0, so freeViewTarget
// can return 0 for "none", and it ends below 256, so an id fits the single byte the replies give
// it.
constexpr uint16_t kFirstViewTarget = 64;
constexpr uint16_t kLastViewTarget = 254;
// 2048 blocks of 512 bytes make one MB. Sources hold their space in blocks and holes are kept in
// MB, so this factor joins the two in freeBlocks.
constexpr uint64_t kBlocksPerMb = 2048;

// The 7-byte time stamp: u16 year, then month, day, hour, minute, second.
constexpr uint32_t kStampYear = 0;
constexpr uint32_t kStampSize = 7;
constexpr int64_t kSecondsPerDay = 86400;
// 30 years of 365 days plus the 7 leap days of 1972 to 1996. The controller's clock therefore
// counts seconds from 2000-01-01.
constexpr int64_t kDaysTo2000 = 10957;  // from 1970-01-01

// Enable request.
constexpr uint32_t kEnableSize = 16;
constexpr uint32_t kEnableBlocks = 0;  // u64
constexpr uint32_t kEnableRepository = 8;
constexpr uint32_t kEnableAuto = 9;

// Snapshot request (take, create view) and view entry.
constexpr uint32_t kRequestSize = 72;
constexpr uint32_t kReqRef = 0;  // u32, the drive's reference
constexpr uint32_t kReqTime = 4;
constexpr uint32_t kReqName = 12;
constexpr uint32_t kReqNameSize = 20;
constexpr uint32_t kReqViewBlocks = 32;  // u64
constexpr uint32_t kReqViewName = 40;
constexpr uint32_t kReqViewNameSize = 16;
constexpr uint32_t kReqViewTime = 56;
constexpr uint32_t kReqAccess = 64;
constexpr uint32_t kReqViewTarget = 65;
static_assert(kReqName + kReqNameSize == kReqViewBlocks && kReqViewName + kReqViewNameSize == kReqViewTime);
static_assert(kReqViewTarget < kRequestSize);
// An entry keeps the request's offsets up to the target id at byte 65, which is why putViewEntry
// writes through the kReq constants. The identification page, status and use follow behind.
constexpr uint32_t kViewEntrySize = 144;
constexpr uint32_t kViewIdentifier = 72;  // the identification page the view's disk answers
constexpr uint32_t kViewIdentifierSize = 64;
constexpr uint32_t kViewStatus = 137;
constexpr uint32_t kViewUsed = 138;  // u16
static_assert(kViewIdentifier + kViewIdentifierSize <= kViewStatus && kViewUsed + 2 <= kViewEntrySize);
constexpr uint32_t kTakeCount = 0x00FF;  // of mailbox word 0
constexpr uint32_t kTakeViewShift = 8;
constexpr uint32_t kDeleteAll = 1;  // mailbox word 1 of a delete
// A time field is 8 bytes wide, but a stamp fills 7 of them. The eighth is neither written by
// putStamp nor compared by sameStamp.
constexpr uint32_t kTimeSize = 8;

// Snapshot mapping of a source drive: a head, a record per snapshot, then a
// view entry per view.
constexpr uint32_t kMapHead = 56;
constexpr uint32_t kMapSize = 16;  // u64, the space its snapshots may use
constexpr uint32_t kMapRepository = 24;
constexpr uint32_t kMapSnapshots = 32;
constexpr uint32_t kMapViews = 33;
constexpr uint32_t kMapState = 34;
constexpr uint32_t kMapSource = 35;
// What is left of 0xFFFF after the use of the listed snapshots is subtracted, see
// readSnapshotMapping.
constexpr uint32_t kMapLeft = 36;  // u16
static_assert(kMapLeft + 2 <= kMapHead);
constexpr uint32_t kSnapEntrySize = 88;
constexpr uint32_t kSnapTime = 4;
constexpr uint32_t kSnapName = 12;
constexpr uint32_t kSnapNameSize = 16;
constexpr uint32_t kSnapRollback = 72;  // u16
constexpr uint32_t kSnapStatus = 76;
constexpr uint32_t kSnapState = 77;
constexpr uint32_t kSnapUsed = 78;  // u16
static_assert(kSnapUsed + 2 <= kSnapEntrySize);
// The counts in the replies are single bytes, so a list is cut at 255 entries before its count is
// written.
constexpr size_t kMapRoom = 255;

// View list of the controller.
constexpr uint32_t kViewListCount = 4;  // u32
constexpr uint32_t kViewListEntries = 8;

// Repository mapping: a target-id list.
constexpr uint32_t kListSize = 0;   // u32
constexpr uint32_t kListCount = 4;  // u32
// The ids start right behind an 11-byte head, one byte each, with no alignment.
constexpr uint32_t kListIds = 11;
constexpr uint32_t kListRoom = 255;

// Repository space: the holes it holds free.
constexpr uint32_t kSpaceCount = 8;
constexpr uint32_t kSpaceEntries = 16;
constexpr uint32_t kHoleSize = 24;
constexpr uint32_t kHoleRecoverable = 0;
constexpr uint32_t kHoleSource = 1;
constexpr uint32_t kHoleMb = 16;  // u64
static_assert(kHoleMb + 8 == kHoleSize);
constexpr uint8_t kNoSource = 255;

void logSnap(ControllerModel& c, uint16_t code, const std::string& what, uint32_t target) {
    FwEventLog::log(c, code, EventClass::Info, EventLocale::kVirtualDrive,
                    what + " on VD " + std::to_string(target));
}

// ---- Time stamps ----

void putStamp(uint8_t* out, uint32_t controllerTime) {
    // Days since 1970 to the civil date (proleptic Gregorian).
    const int64_t days = kDaysTo2000 + controllerTime / kSecondsPerDay;
    const int64_t seconds = controllerTime % kSecondsPerDay;
    // Shifts the day count to start at 0000-03-01. With years beginning in March the leap day is
    // the last day of a year, so the month arithmetic below needs no leap-year case. The clock is
    // unsigned, so z is positive and the plain divisions round the right way.
    const int64_t z = days + 719468;
    // The calendar repeats after 400 years, or 146097 days. For clock 0, z is 10957 + 719468 =
    // 730425, which gives era 4 and day 146037 within it.
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // The year within the era: the divisions take out the leap days that would otherwise push a
    // late day into the next year. Day 146037 gives (146037 - 100 + 3 - 0) / 365 = 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Day of the year counted from March 1, starting at 0. The example gives 146037 - (145635 + 99
    // - 3) = 306, which is January 1.
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. The 153 is the length of five months in the repeating
    // 31-30-31-30-31 pattern. Day 306 gives month 10, and the next lines turn that into day 1 of
    // January.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil year: 399
    // + 1600 + 1 = 2000.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    putLe16(out + kStampYear, static_cast<uint16_t>(year));
    out[2] = static_cast<uint8_t>(month);
    out[3] = static_cast<uint8_t>(day);
    out[4] = static_cast<uint8_t>(seconds / 3600);
    out[5] = static_cast<uint8_t>(seconds / 60 % 60);
    out[6] = static_cast<uint8_t>(seconds % 60);
}

// Compares by formatting the stored time, so a stamp from the host is never parsed or range
// checked. A malformed one just matches nothing. Two different clock values give different stamps,
// so a match is exact to the second.
bool sameStamp(const uint8_t* stamp, uint32_t controllerTime) {
    uint8_t own[kStampSize];
    putStamp(own, controllerTime);
    return std::memcmp(own, stamp, kStampSize) == 0;
}

// ---- The model ----

// A NUL-terminated name of at most 15 characters in a field of `room` bytes.
bool takeName(const uint8_t* field, size_t room, std::string& out) {
    const void* end = std::memchr(field, 0, room);
    // Without a terminator inside the field the text has no end that can be relied on, so the
    // request is refused and `out` stays as it was.
    if (end == nullptr) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - field);
    // The request's name field has 20 bytes, but the mapping and the view entry give a name 16.
    // Fifteen characters and the terminator come back whole; a longer name would be cut there. An
    // empty name passes.
    if (length > 15) return false;
    out.assign(reinterpret_cast<const char*>(field), length);
    return true;
}

// The common gate of the commands that work on a source drive. A failure of resolveVd is passed on
// as it is; a drive that resolves but has snapshots off gets kFwSnapshotState.
uint8_t enabledVd(FwRequest& r, uint32_t word, VirtualDriveModel*& v) {
    if (const uint8_t s = resolveVd(r.controller, word, v); s != kFwOk) return s;
    return v->snapshots ? kFwOk : kFwSnapshotState;
}

// The drive's snapshots, oldest first, which takeSnapshots relies on to find the one to drop. The
// pointers lead into c.snapshots, so they must not be used after an element is added or erased.
std::vector<const SnapshotModel*> snapshotsOf(const ControllerModel& c, uint16_t target) {
    std::vector<const SnapshotModel*> out;
    for (const SnapshotModel& s : c.snapshots)
        if (s.vd == target) out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->time < b->time; });
    return out;
}

// In the order of c.views, which is the order of creation. The pointers are good only until
// c.views changes.
std::vector<const SnapshotViewModel*> viewsOf(const ControllerModel& c, uint16_t target) {
    std::vector<const SnapshotViewModel*> out;
    for (const SnapshotViewModel& v : c.views)
        if (v.vd == target) out.push_back(&v);
    return out;
}

// Finds a snapshot by the stamp the host names it with, or returns null. The pointer leads into
// c.snapshots and does not outlive a change to that vector.
const SnapshotModel* snapshotAt(const ControllerModel& c, uint16_t target, const uint8_t* stamp) {
    for (const SnapshotModel& s : c.snapshots)
        if (s.vd == target && sameStamp(stamp, s.time)) return &s;
    return nullptr;
}

// Virtual drives and views share one space of target ids, so both are searched. The const_cast is
// there because findVd takes a mutable model; its result is only compared with null.
bool targetInUse(const ControllerModel& c, uint16_t target) {
    return findVd(const_cast<ControllerModel&>(c), target) != nullptr ||
           std::any_of(c.views.begin(), c.views.end(),
                       [target](const SnapshotViewModel& v) { return v.target == target; });
}

// The lowest free view target, or 0 when none is.
uint16_t freeViewTarget(const ControllerModel& c) {
    // Searching from the bottom means the id of a deleted view is handed out again first if it is
    // the lowest free one.
    for (uint16_t t = kFirstViewTarget; t <= kLastViewTarget; ++t)
        if (!targetInUse(c, t)) return t;
    return 0;
}

// One above the highest id held, counted over the snapshots of all drives, or 0 when there are
// none. Ids 0, 1 and 4 give 5; once 4 is deleted the next is 2, so an id is unique among present
// snapshots but can come back later.
uint32_t nextSnapshotId(const ControllerModel& c) {
    uint32_t id = 0;
    for (const SnapshotModel& s : c.snapshots) id = std::max(id, s.id + 1);
    return id;
}

// Removes a snapshot and the views that show it.
void dropSnapshot(ControllerModel& c, uint16_t target, uint32_t time) {
    // The callers pass the time out of the very snapshot that is erased here. The parameter is a
    // copy, so it still holds for the erase of the views below.
    std::erase_if(c.snapshots, [&](const SnapshotModel& s) { return s.vd == target && s.time == time; });
    std::erase_if(c.views,
                  [&](const SnapshotViewModel& v) { return v.vd == target && v.snapshotTime == time; });
}

// Blocks of the repository nobody holds: neither a source's space nor a
// recoverable hole.
uint64_t freeBlocks(const ControllerModel& c, const VirtualDriveModel& repository) {
    // Computed anew from the sources and the holes at each call, so there is no free counter to
    // keep in step. In a repository of 1000000 blocks, one source with 200000 and a hole of 50 MB
    // (102400 blocks) leave 697600.
    uint64_t held = 0;
    for (const VirtualDriveModel& v : c.virtualDrives)
        if (v.snapshots && v.repository == repository.target) held += v.snapshotSpace;
    for (uint32_t mb : repository.holeMb) held += mb * kBlocksPerMb;
    // The sizes are unsigned: if more is held than the repository has, the subtraction would wrap
    // to a huge free space, so the answer is 0.
    return held >= repository.blocks ? 0 : repository.blocks - held;
}

// Dividing first keeps the product from overflowing for a percentage up to 100. The price is
// rounding down to whole hundreds: 10 percent of 1050 blocks is 100, not 105.
uint64_t percentOf(uint64_t blocks, uint8_t percent) { return blocks / 100 * percent; }

// ---- Commands ----

uint8_t enableSnapshots(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(c, r.mbox[0], v); s != kFwOk) return s;
    if (!c.snapshotSupported) return kFwNotSupported;
    // The length is tested before the byte at offset 9 is read; the order of the two conditions
    // matters.
    if (r.length < kEnableSize || r.data[kEnableAuto] > 1) return kFwInvalidArgs;
    // A drive that already serves as a repository has wholeSize set and cannot become a source.
    // The check on `repository` below refuses the reverse case, so repositories do not chain.
    if (v->snapshots || v->wholeSize) return kFwSnapshotState;
    const uint8_t target = r.data[kEnableRepository];
    VirtualDriveModel* repository = findVd(c, target);
    if (repository == nullptr || repository == v || repository->snapshots) return kFwInvalidArgs;
    // Without a size the controller's default share of the source is given.
    uint64_t blocks = getLe64(r.data + kEnableBlocks);
    if (blocks == 0) blocks = percentOf(v->blocks, c.snapshotSpace);
    // The last check. Nothing has been written up to here, so a refused request leaves both drives
    // as they were.
    if (blocks > freeBlocks(c, *repository)) return kFwNoRoom;
    // Marks the drive as a repository, which readRepositorySpace and cleanRepository ask for.
    // Disabling a source does not clear it, so the holes left behind can still be read and
    // cleaned.
    repository->wholeSize = true;
    v->snapshots = true;
    v->repository = target;
    v->snapshotSpace = blocks;
    v->autoSnapshot = r.data[kEnableAuto] == 1;
    logSnap(c, kEventEnabled, "Snapshots enabled", v->target);
    // Set once the model has really been altered; the refusals above return before it.
    r.changed = true;
    return kFwOk;
}

// The drive's snapshots and views go; its space stays recoverable for it in
// the repository.
uint8_t disableSnapshots(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    const uint16_t target = v->target;
    // The hole has to be recorded before the fields below are reset, since it is built from the
    // drive's repository and space. If the repository no longer exists there is nothing to record
    // and the disable still goes through.
    if (VirtualDriveModel* repository = findVd(c, v->repository); repository != nullptr) {
        // holeTargets and holeMb run in parallel: entry i of one belongs to entry i of the other,
        // so they must be extended and cleared together.
        repository->holeTargets.push_back(target);
        // Rounds down to whole MB. A space of 5000 blocks leaves a 2 MB hole of 4096 blocks, and
        // the other 904 count as free at once. The cap keeps the value inside the 32-bit entry.
        repository->holeMb.push_back(
            static_cast<uint32_t>(std::min<uint64_t>(v->snapshotSpace / kBlocksPerMb, UINT32_MAX)));
    }
    v = findVd(c, target);
    v->snapshots = false;
    v->repository = kNoRepository;
    v->snapshotSpace = 0;
    v->autoSnapshot = false;
    std::erase_if(c.snapshots, [target](const SnapshotModel& s) { return s.vd == target; });
    std::erase_if(c.views, [target](const SnapshotViewModel& s) { return s.vd == target; });
    logSnap(c, kEventDisabled, "Snapshots disabled", target);
    r.changed = true;
    return kFwOk;
}

// What one take request asks, checked before anything changes.
struct Take {
    uint16_t target = 0;
    std::string name;
    std::string viewName;
    uint64_t viewBlocks = 0;
    uint8_t access = 0;
};

// Validates one request and fills `t` without touching the model, so takeSnapshots can check a
// whole batch before acting. createView uses it too, with `withView` true.
uint8_t checkTake(FwRequest& r, const uint8_t* request, bool withView, Take& t) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, getLe32(request + kReqRef), v); s != kFwOk) return s;
    t.target = v->target;
    if (!takeName(request + kReqName, kReqNameSize, t.name)) return kFwInvalidArgs;
    // Without a view the view fields of the request are not looked at, so whatever they contain
    // cannot make the request fail.
    if (!withView) return kFwOk;
    if (!takeName(request + kReqViewName, kReqViewNameSize, t.viewName)) return kFwInvalidArgs;
    t.access = request[kReqAccess];
    // Access 1 is refused along with the values above 3; the accepted value is stored in the view
    // and reported back unchanged.
    if (t.access != 0 && t.access != 2 && t.access != 3) return kFwInvalidArgs;
    t.viewBlocks = getLe64(request + kReqViewBlocks);
    // Size 0 asks for the controller's default share of the source drive, as it does when
    // snapshots are enabled.
    if (t.viewBlocks == 0) t.viewBlocks = percentOf(v->blocks, r.controller.viewSpace);
    return kFwOk;
}

// The caller must make sure that a view target is free, or the view gets target 0. It must also
// add the view to c.views before calling again: the target counts as taken only once the view is
// in that list.
SnapshotViewModel makeView(ControllerModel& c, uint16_t source, uint32_t snapshotTime, const Take& t,
                           uint32_t now) {
    SnapshotViewModel view = newEntity<SnapshotViewModel>();
    view.target = freeViewTarget(c);
    view.vd = source;
    view.snapshotTime = snapshotTime;
    view.time = now;
    view.name = t.viewName;
    view.blocks = t.viewBlocks;
    view.access = t.access;
    return view;
}

// Mailbox byte 0: how many 72-byte requests follow; byte 1: each asks for
// a view too. All are taken at the same controller time, or none.
uint8_t takeSnapshots(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint32_t count = r.mbox[0] & kTakeCount;
    const bool withView = ((r.mbox[0] >> kTakeViewShift) & 0xFF) != 0;
    // Covers the whole batch, so the loops may index any request. Three requests need 216 bytes;
    // the count is at most 255, so the product cannot overflow.
    if (count == 0 || r.length < kRequestSize * count) return kFwInvalidArgs;
    // Read once, so the batch carries one time even if the clock moves on during the work.
    const uint32_t now = FwEventLog::controllerTime(c);
    std::vector<Take> takes(count);
    // First pass: only checks. Any failure returns here with no snapshot taken for any drive of
    // the batch.
    for (uint32_t i = 0; i < count; ++i) {
        if (const uint8_t s = checkTake(r, r.data + kRequestSize * i, withView, takes[i]); s != kFwOk)
            return s;
        // The same drive twice would get two snapshots with the same time, and the time is what
        // names them.
        for (uint32_t j = 0; j < i; ++j)
            if (takes[j].target == takes[i].target) return kFwInvalidArgs;
        // A snapshot is named by its time: a second one in the same second is refused.
        for (const SnapshotModel& s : c.snapshots)
            if (s.vd == takes[i].target && s.time == now) return kFwInvalidArgs;
        const std::vector<const SnapshotModel*> existing = snapshotsOf(c, takes[i].target);
        // At 32 snapshots a drive with keepOldest refuses a new one; for other drives the second
        // pass drops the oldest. checkTake has just resolved this target, so findVd finds it.
        if (existing.size() >= kMaxSnapshots && findVd(c, takes[i].target)->keepOldest) return kFwNoRoom;
    }
    if (withView) {
        // Counts the free ids up front because the second pass has no way to fail. A check per
        // view would stop the batch halfway, with some snapshots already taken.
        size_t free = 0;
        for (uint16_t t = kFirstViewTarget; t <= kLastViewTarget; ++t) free += targetInUse(c, t) ? 0 : 1;
        if (free < count) return kFwNoRoom;
    }
    // Second pass: the changes. Each view is added before the next one is made, so freeViewTarget
    // gives each its own id.
    for (uint32_t i = 0; i < count; ++i) {
        const Take& t = takes[i];
        const std::vector<const SnapshotModel*> existing = snapshotsOf(c, t.target);
        // Dropping one before adding one keeps the drive at 32. The views of the dropped snapshot
        // go with it, and the pointers in `existing` are dead from here on.
        if (existing.size() >= kMaxSnapshots) dropSnapshot(c, t.target, existing.front()->time);
        SnapshotModel s = newEntity<SnapshotModel>();
        s.id = nextSnapshotId(c);
        s.vd = t.target;
        s.time = now;
        s.name = t.name;
        c.snapshots.push_back(s);
        uint8_t* request = r.data + kRequestSize * i;
        // The answer goes back in the request's own block: the host learns the time that names the
        // snapshot and, with a view, also the view's time and target id.
        putStamp(request + kReqTime, now);
        logSnap(c, kEventTaken, "Snapshot " + t.name + " taken", t.target);
        if (!withView) continue;
        c.views.push_back(makeView(c, t.target, now, t, now));
        putStamp(request + kReqViewTime, now);
        request[kReqViewTarget] = static_cast<uint8_t>(c.views.back().target);
        logSnap(c, kEventViewCreated, "View " + t.viewName + " created", t.target);
    }
    r.changed = true;
    return kFwOk;
}

uint8_t deleteSnapshot(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    const uint16_t target = v->target;
    // With the value 1 the data block is not read at all; with any other value the snapshot is
    // named by the stamp in it.
    if (r.mbox[1] == kDeleteAll) {
        // Deleting all from a drive that has none is refused, so no event is logged and the model
        // is not marked changed.
        if (snapshotsOf(c, target).empty()) return kFwNoSnapshot;
        std::erase_if(c.snapshots, [target](const SnapshotModel& s) { return s.vd == target; });
        std::erase_if(c.views, [target](const SnapshotViewModel& s) { return s.vd == target; });
    } else {
        if (r.length < kTimeSize) return kFwInvalidArgs;
        const SnapshotModel* s = snapshotAt(c, target, r.data);
        if (s == nullptr) return kFwNoSnapshot;
        dropSnapshot(c, target, s->time);
    }
    logSnap(c, kEventDeleted, "Snapshot deleted", target);
    r.changed = true;
    return kFwOk;
}

uint8_t createView(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    // The drive is named twice, in the mailbox and in the block. They must agree, because the
    // snapshot is looked up on the mailbox's drive while checkTake resolves the one in the block.
    if (r.length < kRequestSize || getLe32(r.data + kReqRef) != r.mbox[0]) return kFwInvalidArgs;
    const SnapshotModel* s = snapshotAt(c, v->target, r.data + kReqTime);
    if (s == nullptr) return kFwNoSnapshot;
    Take t;
    // This also checks the snapshot name field, so the name must be terminated and short enough
    // even though the view does not use it.
    if (const uint8_t status = checkTake(r, r.data, true, t); status != kFwOk) return status;
    if (freeViewTarget(c) == 0) return kFwNoRoom;
    const uint32_t snapshotTime = s->time;
    // The view carries two times: that of the snapshot it shows, by which deleteView finds it, and
    // its own creation time.
    c.views.push_back(makeView(c, t.target, snapshotTime, t, FwEventLog::controllerTime(c)));
    logSnap(c, kEventViewCreated, "View " + t.viewName + " created", t.target);
    r.changed = true;
    return kFwOk;
}

// Names the view by the time of the snapshot it shows.
uint8_t deleteView(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    if (r.length < kTimeSize) return kFwInvalidArgs;
    const uint16_t target = v->target;
    // Takes the first match. createView does not refuse a second view of the same snapshot, so
    // with two of them one call removes the earlier and leaves the other.
    auto it = std::find_if(c.views.begin(), c.views.end(), [&](const SnapshotViewModel& view) {
        return view.vd == target && sameStamp(r.data, view.snapshotTime);
    });
    if (it == c.views.end()) return kFwNoSnapshot;
    c.views.erase(it);
    logSnap(c, kEventViewDeleted, "View deleted", target);
    r.changed = true;
    return kFwOk;
}

// Commands whose effect the model does not keep: the drive must take
// snapshots, and nothing changes.
uint8_t acceptOnEnabled(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    return enabledVd(r, r.mbox[0], v);
}

// ---- Reads ----

void putViewEntry(const ControllerModel& c, const SnapshotViewModel& v, uint8_t* e) {
    // Writes only some of the 144 bytes, so the caller must pass a zeroed entry; the gaps then
    // read as zero.
    putStamp(e + kReqTime, v.snapshotTime);
    // The view stores only its snapshot's time, so the name is looked up by drive and time.
    // Without a match the name stays empty.
    for (const SnapshotModel& s : c.snapshots)
        if (s.vd == v.vd && s.time == v.snapshotTime) putCString(e + kReqName, kSnapNameSize, s.name);
    putLe64(e + kReqViewBlocks, v.blocks);
    putCString(e + kReqViewName, kReqViewNameSize, v.name);
    putStamp(e + kReqViewTime, v.time);
    e[kReqAccess] = v.access;
    e[kReqViewTarget] = static_cast<uint8_t>(v.target);
    const std::vector<uint8_t> id = ptid::viewIdentification(c, v);
    // Clipped to 64 bytes, since a longer page would run on towards the status and use fields
    // behind it.
    std::copy_n(id.begin(), std::min<size_t>(id.size(), kViewIdentifierSize), e + kViewIdentifier);
    e[kViewStatus] = v.status;
    putLe16(e + kViewUsed, v.used);
}

// Addressed by target id alone (mailbox byte 0).
uint8_t readSnapshotMapping(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const VirtualDriveModel* v = findVd(r.controller, vdTargetOf(r.mbox[0]));
    if (v == nullptr) return kFwNoDevice;
    if (!v->snapshots) return kFwSnapshotState;
    std::vector<const SnapshotModel*> snapshots = snapshotsOf(c, v->target);
    std::vector<const SnapshotViewModel*> views = viewsOf(c, v->target);
    // Both lists are cut before the reply is sized, so the counts in the head agree with the
    // records that follow.
    snapshots.resize(std::min(snapshots.size(), kMapRoom));
    views.resize(std::min(views.size(), kMapRoom));
    // Two snapshots and one view make 56 + 2 * 88 + 144 = 376 bytes, zeroed by the vector.
    std::vector<uint8_t> reply(kMapHead + kSnapEntrySize * snapshots.size() + kViewEntrySize * views.size());
    putLe64(reply.data() + kMapSize, v->snapshotSpace);
    reply[kMapRepository] = static_cast<uint8_t>(v->repository);
    reply[kMapSnapshots] = static_cast<uint8_t>(snapshots.size());
    reply[kMapViews] = static_cast<uint8_t>(views.size());
    const VirtualDriveModel* repository = findVd(r.controller, v->repository);
    // A repository that no longer exists is reported the same way as an offline one, with 1.
    reply[kMapState] = repository != nullptr && repository->state != 3 ? 0 : 1;  // 3: offline
    reply[kMapSource] = static_cast<uint8_t>(v->target);
    uint32_t used = 0;
    for (const SnapshotModel* s : snapshots) used += s->used;
    // The sum is capped first, so heavy use reads as 0 left instead of wrapping. Uses of 1000 and
    // 2000 leave 62535.
    putLe16(reply.data() + kMapLeft, static_cast<uint16_t>(0xFFFF - std::min<uint32_t>(used, 0xFFFF)));
    // One cursor runs through both loops: after the last snapshot record it stands on the first
    // view entry.
    uint8_t* e = reply.data() + kMapHead;
    for (const SnapshotModel* s : snapshots) {
        putStamp(e + kSnapTime, s->time);
        putCString(e + kSnapName, kSnapNameSize, s->name);
        putLe16(e + kSnapRollback, s->rollback);
        e[kSnapStatus] = s->status;
        e[kSnapState] = s->state;
        putLe16(e + kSnapUsed, s->used);
        e += kSnapEntrySize;
    }
    for (const SnapshotViewModel* view : views) {
        putViewEntry(c, *view, e);
        e += kViewEntrySize;
    }
    return answerWith(r, reply);
}

uint8_t readViewInfo(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t target = vdTargetOf(r.mbox[0]);
    // Searches the views alone, so the id of an ordinary virtual drive is answered with
    // kFwNoDevice.
    for (const SnapshotViewModel& v : c.views) {
        if (v.target != target) continue;
        std::vector<uint8_t> entry(kViewEntrySize);
        putViewEntry(c, v, entry.data());
        return answerWith(r, entry);
    }
    return kFwNoDevice;
}

uint8_t readViewList(FwRequest& r) {
    const ControllerModel& c = r.controller;
    // Lists the views of all drives; the mailbox is not consulted. With no views the reply is the
    // 8-byte head with count 0.
    const size_t count = std::min<size_t>(c.views.size(), kMapRoom);
    std::vector<uint8_t> list(kViewListEntries + kViewEntrySize * count);
    putLe32(list.data() + kViewListCount, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
        putViewEntry(c, c.views[i], list.data() + kViewListEntries + kViewEntrySize * i);
    return answerWith(r, list);
}

uint8_t readRepositoryMapping(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t target = vdTargetOf(r.mbox[0]);
    if (findVd(r.controller, target) == nullptr) return kFwNoDevice;
    std::vector<uint8_t> ids;
    // A drive that serves nobody is no error here: the list is then just its head.
    for (const VirtualDriveModel& v : c.virtualDrives)
        if (v.snapshots && v.repository == target && ids.size() < kListRoom)
            ids.push_back(static_cast<uint8_t>(v.target));
    std::vector<uint8_t> list(kListIds + ids.size());
    // The size includes the head, so three ids give 14.
    putLe32(list.data() + kListSize, static_cast<uint32_t>(list.size()));
    putLe32(list.data() + kListCount, static_cast<uint32_t>(ids.size()));
    std::copy(ids.begin(), ids.end(), list.begin() + kListIds);
    return answerWith(r, list);
}

// The recoverable holes, then the space nobody holds as one hole.
uint8_t readRepositorySpace(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const VirtualDriveModel* v = findVd(r.controller, vdTargetOf(r.mbox[0]));
    if (v == nullptr) return kFwNoDevice;
    if (!v->wholeSize) return kFwInvalidArgs;
    struct Hole {
        bool recoverable;
        uint8_t source;
        uint64_t mb;
    };
    std::vector<Hole> holes;
    // Taking the shorter length keeps the index inside both vectors.
    for (size_t i = 0; i < std::min(v->holeTargets.size(), v->holeMb.size()); ++i)
        holes.push_back({true, static_cast<uint8_t>(v->holeTargets[i]), v->holeMb[i]});
    // A rest below one MB is not reported. The free space goes in last, so it is the first to fall
    // away when the list is cut to 255.
    if (const uint64_t free = freeBlocks(c, *v) / kBlocksPerMb; free != 0)
        holes.push_back({false, kNoSource, free});
    holes.resize(std::min<size_t>(holes.size(), kMapRoom));
    // Room for one hole is kept even when there is none, so the shortest reply is 16 + 24 = 40
    // bytes with count 0.
    std::vector<uint8_t> reply(kSpaceEntries + kHoleSize * std::max<size_t>(holes.size(), 1));
    reply[kSpaceCount] = static_cast<uint8_t>(holes.size());
    for (size_t i = 0; i < holes.size(); ++i) {
        uint8_t* e = reply.data() + kSpaceEntries + kHoleSize * i;
        e[kHoleRecoverable] = holes[i].recoverable ? 1 : 0;
        e[kHoleSource] = holes[i].source;
        putLe64(e + kHoleMb, holes[i].mb);
    }
    return answerWith(r, reply);
}

// Garbage collection of a repository: the recoverable spaces become free.
uint8_t cleanRepository(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (!v->wholeSize) return kFwInvalidArgs;
    // Nothing to reclaim counts as success, but without an event and without marking the model
    // changed.
    if (v->holeTargets.empty() && v->holeMb.empty()) return kFwOk;
    // Emptying the lists is all it takes: freeBlocks no longer counts the holes, so the next
    // enable can use the space.
    v->holeTargets.clear();
    v->holeMb.clear();
    logSnap(r.controller, kEventCleaned, "Snapshot repository cleaned", v->target);
    r.changed = true;
    return kFwOk;
}

// Goes with the handlers that change the model and log an event. The reads and acceptOnEnabled do
// neither and are registered without it.
constexpr FwNeeds kLogs = FwNeeds::ModelAndNewEvents;
const FwRegistration registrations[] = {
    {kDcmdLdEnableSnapshot, enableSnapshots, kLogs},  {kDcmdLdDisableSnapshot, disableSnapshots, kLogs},
    {kDcmdLdTakeSnapshot, takeSnapshots, kLogs},      {kDcmdLdDeleteSnapshot, deleteSnapshot, kLogs},
    {kDcmdLdCreateView, createView, kLogs},           {kDcmdLdDeleteView, deleteView, kLogs},
    {kDcmdLdSnapshotOp0700, acceptOnEnabled},         {kDcmdLdGetRepositoryMapping, readRepositoryMapping},
    {kDcmdLdGetSnapshotMapping, readSnapshotMapping}, {kDcmdLdGetViewInfo, readViewInfo},
    {kDcmdLdGetRepositoryInfo, readViewList},         {kDcmdLdGetRepositorySpace, readRepositorySpace},
    {kDcmdLdCleanRepository, cleanRepository, kLogs},
};

}  // namespace
}  // namespace sim
