#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwEventLog.h"

#include <algorithm>

#include "sim/os/SimClock.h"

namespace sim {

namespace {

// 2000-01-01 00:00:00 UTC in seconds since the Unix epoch: the controller
// counts its time from there.
constexpr int64_t kControllerEpoch = 946684800;

}  // namespace

uint32_t FwEventLog::newest(const ControllerModel& c) {
    uint32_t marked = std::max({c.eventClearSeq, c.eventShutdownSeq, c.eventBootSeq});
    return c.events.empty() ? marked : std::max(marked, c.events.back().sequence);
}

uint32_t FwEventLog::oldest(const ControllerModel& c) {
    return c.events.empty() ? newest(c) + 1 : c.events.front().sequence;
}

uint32_t FwEventLog::controllerTime(const ControllerModel& c) {
    const int64_t seconds = SimClock::instance().nowMs() / 1000 + c.timeOffset - kControllerEpoch;
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

uint32_t FwEventLog::log(ControllerModel& c, uint16_t code, EventClass eventClass, uint16_t locale,
                         std::string description) {
    EventModel e = newEntity<EventModel>();
    e.sequence = newest(c) + 1;
    e.time = controllerTime(c);
    e.code = code;
    e.eventClass = static_cast<uint8_t>(eventClass);
    e.locale = locale;
    e.description = std::move(description);
    if (e.description.size() > kDescriptionMax) e.description.resize(kDescriptionMax);
    if (c.events.size() >= kCapacity) c.events.erase(c.events.begin());
    c.events.push_back(std::move(e));
    return c.events.back().sequence;
}

}  // namespace sim
