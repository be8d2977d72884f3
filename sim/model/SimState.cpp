/*
 * Gives HostState its logic: calendar and time zone conversion, the list of scripted keys and the
 * fault table. Both conversions split milliseconds into whole seconds for the C time functions and
 * add the rest back, so no precision is lost. New fault ids start from a cursor kept in the state,
 * and taking a fault updates its progress and count in the same table.
 */
#include "sim/model/SimState.h"

#include <ctime>

#include "sim/SimPosix.h"

namespace sim {

namespace {

// Whole seconds and the milliseconds past them, rounding down also before 1970.
void splitMs(int64_t ms, int64_t& seconds, int64_t& rest) {
    seconds = ms / 1000;
    rest = ms % 1000;
    // Division truncates towards zero: -1 ms first gives 0 and -1, which becomes second -1 and 999
    // ms.
    if (rest < 0) {
        --seconds;
        rest += 1000;
    }
}

}  // namespace

uint32_t daysInMonth(uint32_t year, uint32_t month) {
    constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2000 is a leap year and 1900 is not. The month must be 1 to 12, as it indexes the table.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool epochOfLocalWall(int64_t wallMs, int64_t& epochMs, bool* exists) {
    int64_t seconds = 0, rest = 0;
    splitMs(wallMs, seconds, rest);
    const time_t wall = static_cast<time_t>(seconds);
    tm fields{};
    if (gmtime_r(&wall, &fields) == nullptr) return false;
    tm local = fields;
    local.tm_isdst = -1;  // the zone decides whether summer time applies
    local.tm_wday = -1;   // set by a conversion that succeeds: -1 is also a valid time
    const time_t epoch = mktime(&local);
    if (local.tm_wday < 0) return false;
    if (exists != nullptr)
        *exists = local.tm_year == fields.tm_year && local.tm_mon == fields.tm_mon &&
                  local.tm_mday == fields.tm_mday && local.tm_hour == fields.tm_hour &&
                  local.tm_min == fields.tm_min && local.tm_sec == fields.tm_sec;
    epochMs = static_cast<int64_t>(epoch) * 1000 + rest;
    return true;
}

bool localWallOfEpoch(int64_t epochMs, int64_t& wallMs) {
    int64_t seconds = 0, rest = 0;
    splitMs(epochMs, seconds, rest);
    const time_t epoch = static_cast<time_t>(seconds);
    tm local{};
    if (localtime_r(&epoch, &local) == nullptr) return false;
    local.tm_wday = -1;
    const time_t wall = timegm(&local);
    if (local.tm_wday < 0) return false;
    wallMs = static_cast<int64_t>(wall) * 1000 + rest;
    return true;
}

void HostState::addKey(ScriptedKey key) {
    auto at = keys.begin();
    while (at != keys.end() && at->atMs <= key.atMs) ++at;
    keys.insert(at, key);
}

size_t HostState::dueKey(int64_t waitedMs) const {
    size_t found = keys.size();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].atMs <= waitedMs && (found == keys.size() || keys[i].atMs < keys[found].atMs)) found = i;
    return found;
}

uint32_t HostState::addFault(Fault fault) {
    if (faults.size() >= UINT32_MAX) return 0;
    auto inUse = [this](uint32_t id) {
        for (const Fault& f : faults)
            if (f.id == id) return true;
        return false;
    };
    // 0 reports a full table, so it is not given out as an id. The size check above guarantees
    // that the search ends.
    uint32_t id = nextFaultId == 0 ? 1 : nextFaultId;
    while (inUse(id)) id = id == UINT32_MAX ? 1 : id + 1;
    nextFaultId = id == UINT32_MAX ? 1 : id + 1;
    fault.id = id;
    faults.push_back(fault);
    return id;
}

bool HostState::takeFault(const FaultSite& site, Fault& out, bool& changed) {
    for (size_t i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (!faultMatches(f, site)) continue;
        // With nth 3, the first two matching calls raise passed to 1 and 2 and go on to later
        // faults; the third call gets this one.
        if (f.passed + 1 < f.nth) {
            ++f.passed;
            changed = true;
            continue;
        }
        // The copy shows the count before this use. It must come first, as the erase below ends
        // the life of f.
        out = f;
        if (f.remaining != Fault::kAlways) {
            changed = true;
            if (--f.remaining <= 0) faults.erase(faults.begin() + static_cast<long>(i));
        }
        return true;
    }
    return false;
}

}  // namespace sim
