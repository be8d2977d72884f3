// Setting the controller's date and time. The controller keeps its clock as
// seconds since 2000-01-01 00:00:00 in 32 bits; a date it cannot count, or
// one the calendar does not have (31 April, 29 February 2100), is refused
// and the clock keeps running as it was.
#include <cstdint>
#include <cstdio>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/os/SimClock.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimState.h"

namespace sim {
namespace {

// The 8-byte record, as the controller reads it.
constexpr uint32_t kYear = 0;  // u16
constexpr uint32_t kMonth = 2;
constexpr uint32_t kDay = 3;
constexpr uint32_t kHour = 4;
constexpr uint32_t kMinute = 5;
constexpr uint32_t kSecond = 6;
constexpr uint32_t kTimeSize = 8;
static_assert(kSecond + 2 == kTimeSize);

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kEpoch2000 = 946684800;  // 2000-01-01 00:00:00 in seconds since 1970
constexpr int64_t kClockEnd = kEpoch2000 + int64_t{UINT32_MAX};
// The model keeps the controller's clock as an offset to the host's, within
// this many seconds either way.
constexpr int64_t kMaxOffset = 3'000'000'000;

// Days from 1970-01-01 to a date of the Gregorian calendar.
int64_t daysFromCivil(int64_t y, uint32_t m, uint32_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

uint8_t setTime(FwRequest& r) {
    const uint8_t* in = r.data;
    const uint32_t year = getLe16(in + kYear);
    const uint32_t month = in[kMonth], day = in[kDay];
    const uint32_t hour = in[kHour], minute = in[kMinute], second = in[kSecond];
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return kFwInvalidArgs;
    if (hour > 23 || minute > 59 || second > 59) return kFwInvalidArgs;
    const int64_t at = daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    if (at < kEpoch2000 || at > kClockEnd) return kFwInvalidArgs;
    const int64_t offset = at - static_cast<int64_t>(SimClock::instance().nowMs() / 1000);
    if (offset < -kMaxOffset || offset > kMaxOffset) return kFwInvalidArgs;
    ControllerModel& c = r.controller;
    c.timeOffset = offset;
    c.timeSet = true;
    // Stamped with the new time, which it names.
    char text[96];
    std::snprintf(text, sizeof text, "Time set to %04u-%02u-%02u %02u:%02u:%02u", year, month, day, hour,
                  minute, second);
    FwEventLog::log(c, SettingEvent::kTimeSet, EventClass::Info, EventLocale::kController, text);
    r.changed = true;
    return kFwOk;
}

// The same clock as seconds since 2000-01-01 00:00:00, the count the
// battery's learn times use.
uint8_t readClockSeconds(FwRequest& r) {
    std::vector<uint8_t> reply(4, 0);
    putLe32(reply.data(), FwEventLog::controllerTime(r.controller));
    return answerWith(r, reply);
}

const FwRegistration registrations[] = {
    {kDcmdCtrlSetDateTime, setTime, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlGetClockSeconds, readClockSeconds},
};

}  // namespace
}  // namespace sim
