// Patrol read and the schedule of consistency checks: each has a property
// block, read once and written back whole by every setter (there is no
// commit step), and a 16-byte status read anew on every query.
//
// Start times travel as seconds from 2000-01-01 00:00:00 to the start, both
// read as local wall-clock time without a daylight-saving shift: the runtime
// converts each with its flag forced to 0. A start in summer thus comes back
// one shift late, and getScheduledCcStartTime takes the shift off again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"

namespace {

using Block = AdapterDataCbx::Block;
constexpr Block kPatrol = Block::PatrolRead;
constexpr Block kSchedule = Block::SchedCc;

// The patrol-read property block.
constexpr uint32_t kPatrolSize = 208;
constexpr uint32_t kPatrolMode = 0;
constexpr uint32_t kPatrolMaxConcurrent = 1;
constexpr uint32_t kPatrolSsd = 2;
constexpr uint32_t kPatrolStart = 196;  // u32
constexpr uint32_t kPatrolDelay = 200;  // u32
static_assert(kPatrolDelay + 4 <= kPatrolSize);

// The consistency-check schedule block.
constexpr uint32_t kScheduleSize = 168;
constexpr uint32_t kScheduleMode = 0;
constexpr uint32_t kExcludedCount = 3;
constexpr uint32_t kExcluded = 4;  // u16 target ids
constexpr uint32_t kExcludedRoom = 74;
constexpr uint32_t kScheduleStart = 152;  // u32
constexpr uint32_t kScheduleDelay = 156;  // u32
static_assert(kExcluded + 2 * kExcludedRoom == kScheduleStart && kScheduleDelay + 4 <= kScheduleSize);

// Both status blocks.
constexpr uint32_t kStatusSize = 16;
constexpr uint32_t kIterations = 0;  // u32
constexpr uint32_t kState = 4;
constexpr uint32_t kCompleted = 5;
static_assert(kCompleted < kStatusSize);
constexpr uint8_t kActive = 2;
constexpr uint8_t kStatusUnknown = 3;  // what getPatrolReadState answers without a status

constexpr uint32_t kContinuous = 0xFFFFFFFF;
// The firmware's answer to a command it does not know.
constexpr uint32_t kStatusUnknownCommand = 2;
// Mailbox byte 0 of the suspend-or-resume command.
constexpr uint32_t kSuspend = 0;
constexpr uint32_t kResume = 1;

// 2000-01-01 00:00:00, local time, with the given daylight-saving flag.
time_t localEpoch(int dst) {
    tm epoch{};
    epoch.tm_mday = 1;
    epoch.tm_year = 100;
    epoch.tm_isdst = dst;
    return mktime(&epoch);
}

// Seconds from the local epoch to `start`, both without a daylight-saving
// shift; false when the runtime cannot convert them.
bool secondsSince2000(const tm& start, long long* seconds) {
    tm when{};
    when.tm_sec = start.tm_sec;
    when.tm_min = start.tm_min;
    when.tm_hour = start.tm_hour;
    when.tm_mday = start.tm_mday;
    when.tm_mon = start.tm_mon;
    when.tm_year = start.tm_year;
    when.tm_wday = start.tm_wday;
    when.tm_yday = start.tm_yday;
    when.tm_isdst = 0;
    const time_t t = mktime(&when);
    const time_t epoch = localEpoch(0);
    if (t == static_cast<time_t>(-1) || epoch == static_cast<time_t>(-1)) return false;
    *seconds = static_cast<long long>(t) - static_cast<long long>(epoch);
    return true;
}

// False for a start the block's 32-bit field cannot hold (before 2000, or
// from early 2136 on): cut to 32 bits it would name another start. False too
// for a start the runtime cannot convert (the Windows runtime stops at the
// year 3000): storing nothing and reporting the start as set would be a lie.
bool startFits(const tm& start) {
    long long seconds = 0;
    return secondsSince2000(start, &seconds) && seconds >= 0 && seconds <= static_cast<long long>(UINT32_MAX);
}

void storeStart(uint8_t* block, uint32_t offset, const tm& start) {
    long long seconds = 0;
    if (secondsSince2000(start, &seconds)) putLe32(block + offset, static_cast<uint32_t>(seconds));
}

bool startGiven(const tm* start) { return start != nullptr && (start->tm_mday != 0 || start->tm_year != 0); }

}  // namespace

template <class Change>
uint32_t AdapterDataCbx::rewrite(Block block, Change change) {
    if (loadForChange(block) != 0) return kFailed;
    change(held(block));
    markChanged(block);
    return commit(block);
}

uint32_t AdapterDataCbx::readActivityStatus(uint32_t opcode, uint8_t* status) {
    std::memset(status, 0, kStatusSize);
    return sendDcmd(opcode, 0, 0, 0, status, kStatusSize);
}

// ---- Patrol read ----

uint32_t AdapterDataCbx::startPatrolRead() { return sendDcmd(kDcmdCtrlStartPatrolRead, 0, 0, 0, nullptr, 0); }
uint32_t AdapterDataCbx::stopPatrolRead() { return sendDcmd(kDcmdCtrlStopPatrolRead, 0, 0, 0, nullptr, 0); }
uint32_t AdapterDataCbx::suspendPatrolRead() {
    return sendDcmd(kDcmdCtrlPausePatrolRead, kSuspend, 0, 0, nullptr, 0);
}
uint32_t AdapterDataCbx::resumePatrolRead() {
    return sendDcmd(kDcmdCtrlPausePatrolRead, kResume, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::setPatrolReadMode(uint8_t mode) {
    return rewrite(kPatrol, [&](uint8_t* block) { block[kPatrolMode] = mode; });
}

uint32_t AdapterDataCbx::setPatrolReadMaxConcurrentPds(uint8_t count) {
    return rewrite(kPatrol, [&](uint8_t* block) { block[kPatrolMaxConcurrent] = count; });
}

uint32_t AdapterDataCbx::setPatrolReadExecutionDelay(uint32_t seconds) {
    return rewrite(kPatrol, [&](uint8_t* block) { putLe32(block + kPatrolDelay, seconds); });
}

// A start the runtime cannot convert leaves the held one; the block is
// written in either case.
uint32_t AdapterDataCbx::setPatrolReadStartTime(const tm* start) {
    if (start == nullptr || !startFits(*start)) return kFailed;
    return rewrite(kPatrol, [&](uint8_t* block) { storeStart(block, kPatrolStart, *start); });
}

// Only where the controller's properties allow patrol read of SSDs; a read
// that fails gives its own status here.
uint32_t AdapterDataCbx::setPatrolReadOnSsd(uint8_t on) {
    uint8_t allowed = 0;
    uint32_t status = getSsdPatrolReadEnabled(&allowed);
    if (status == 0) status = load(kPatrol);
    if (status != 0) return status;
    if (allowed == 0) return kFailed;
    return rewrite(kPatrol, [&](uint8_t* block) { block[kPatrolSsd] = on; });
}

uint32_t AdapterDataCbx::getPatrolReadOnSsd(uint8_t* on) {
    if (on == nullptr) return kFailed;
    uint32_t status = loadProperties();
    if (status == 0) status = load(kPatrol);
    if (status == 0) *on = held(kPatrol)[kPatrolSsd];
    return status;
}

uint8_t AdapterDataCbx::getPatrolReadMode() { return load(kPatrol) == 0 ? held(kPatrol)[kPatrolMode] : 0; }

uint32_t AdapterDataCbx::getPatrolReadExecutionDelay() {
    return load(kPatrol) == 0 ? getLe32(held(kPatrol) + kPatrolDelay) : 0;
}

uint8_t AdapterDataCbx::getPatrolReadState() {
    uint8_t status[kStatusSize];
    return readActivityStatus(kDcmdCtrlGetPatrolReadStatus, status) == 0 ? status[kState] : kStatusUnknown;
}

uint32_t AdapterDataCbx::getPatrolReadIterations() {
    uint8_t status[kStatusSize];
    return readActivityStatus(kDcmdCtrlGetPatrolReadStatus, status) == 0 ? getLe32(status + kIterations) : 0;
}

uint8_t AdapterDataCbx::getPatrolReadPdsCompleted() {
    uint8_t status[kStatusSize];
    if (readActivityStatus(kDcmdCtrlGetPatrolReadStatus, status) != 0) return 0;
    return status[kState] == kActive ? status[kCompleted] : 0;
}

// ---- Consistency-check schedule ----

// Any answer but "unknown command" means the controller has a schedule; only
// a successful read is kept.
bool AdapterDataCbx::getScheduledCcSupported() {
    drop(kSchedule);
    return load(kSchedule) != kStatusUnknownCommand;
}

// A list longer than the block's room is refused before anything is sent:
// cut short, it would leave drives in the checks that the caller left out.
// So is a start the block cannot hold.
uint32_t AdapterDataCbx::setScheduledCc(uint8_t mode, ArrayList<unsigned short>* excludedVds, const tm* start,
                                        int32_t delay) {
    if (excludedVds != nullptr && static_cast<uint32_t>(excludedVds->getCount()) > kExcludedRoom)
        return kFailed;
    if (startGiven(start) && !startFits(*start)) return kFailed;
    return rewrite(kSchedule, [&](uint8_t* block) {
        block[kScheduleMode] = mode;
        if (excludedVds != nullptr) {
            const auto count = static_cast<uint8_t>(excludedVds->getCount());
            block[kExcludedCount] = count;
            for (uint8_t i = 0; i < count; ++i) putLe16(block + kExcluded + 2 * i, excludedVds->get(i));
        }
        if (startGiven(start)) storeStart(block, kScheduleStart, *start);
        if (delay != -1)
            putLe32(block + kScheduleDelay, delay == 0 ? kContinuous : static_cast<uint32_t>(delay));
    });
}

uint32_t AdapterDataCbx::setScheduledCcStartTime(const tm* start) {
    if (load(kSchedule) != 0 || start == nullptr || !startFits(*start)) return kFailed;
    return rewrite(kSchedule, [&](uint8_t* block) { storeStart(block, kScheduleStart, *start); });
}

uint32_t AdapterDataCbx::setScheduledCcExecutionDelay(int32_t seconds) {
    return rewrite(kSchedule, [&](uint8_t* block) {
        putLe32(block + kScheduleDelay, seconds == 0 ? kContinuous : static_cast<uint32_t>(seconds));
    });
}

uint32_t AdapterDataCbx::getScheduledCcMode(uint8_t* mode) {
    if (mode == nullptr || load(kSchedule) != 0) return kFailed;
    *mode = held(kSchedule)[kScheduleMode];
    return 0;
}

uint32_t AdapterDataCbx::getScheduledCcExecutionDelay(uint32_t* seconds) {
    if (seconds == nullptr || load(kSchedule) != 0) return kFailed;
    const uint32_t delay = getLe32(held(kSchedule) + kScheduleDelay);
    *seconds = delay == kContinuous ? 0 : delay;
    return 0;
}

uint32_t AdapterDataCbx::getScheduledCcStartTime(tm* start) {
    if (start == nullptr || load(kSchedule) != 0) return kFailed;
    const uint32_t seconds = getLe32(held(kSchedule) + kScheduleStart);
    const time_t epoch = localEpoch(0);
    time_t t = epoch + static_cast<time_t>(seconds);
    tm local{};
    localtime_r(&t, &local);
    if (local.tm_isdst == 1) {
        // Stored without the shift, the start reads one shift late in summer.
        const time_t shift = std::llabs(static_cast<long long>(localEpoch(1) - epoch));
        t = epoch + static_cast<time_t>(seconds) - shift;
        localtime_r(&t, &local);
    }
    *start = local;
    return 0;
}

uint32_t AdapterDataCbx::getScheduledCcState(uint8_t* state) {
    uint8_t status[kStatusSize];
    if (state == nullptr || readActivityStatus(kDcmdCtrlGetCcScheduleStatus, status) != 0) return kFailed;
    *state = status[kState];
    return 0;
}

uint32_t AdapterDataCbx::getScheduledCcIterations(uint32_t* iterations) {
    uint8_t status[kStatusSize];
    if (iterations == nullptr || readActivityStatus(kDcmdCtrlGetCcScheduleStatus, status) != 0)
        return kFailed;
    *iterations = getLe32(status + kIterations);
    return 0;
}

uint32_t AdapterDataCbx::getScheduledCcVdsCompleted(uint8_t* count) {
    uint8_t status[kStatusSize];
    if (count == nullptr || readActivityStatus(kDcmdCtrlGetCcScheduleStatus, status) != 0) return kFailed;
    *count = status[kCompleted];
    return 0;
}

// A count beyond the block's room is read as far as the room goes.
uint32_t AdapterDataCbx::getScheduledCcExcludedVds(ArrayList<unsigned short>* targetIds) {
    if (targetIds == nullptr || load(kSchedule) != 0) return kFailed;
    const uint8_t* block = held(kSchedule);
    const uint32_t count = block[kExcludedCount] < kExcludedRoom ? block[kExcludedCount] : kExcludedRoom;
    for (uint32_t i = 0; i < count; ++i) targetIds->add(getLe16(block + kExcluded + 2 * i));
    return 0;
}
