// The battery's properties, operating modes, learn cycle, manufacturing
// sleep and seal, and the gas gauge's memory. A controller without a battery
// answers each with "hardware absent"; a write that the module cannot take
// changes nothing.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwBattery.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

constexpr int64_t kControllerEpoch = 946684800;  // 2000-01-01 00:00:00 in seconds since 1970
constexpr uint16_t kBatteryLocale = EventLocale::kBattery;
constexpr uint16_t kEventLearnStarted = 0x0099;
constexpr uint16_t kEventLearnCompleted = 0x009A;
constexpr uint16_t kEventLearnRequested = 0x009C;
constexpr uint16_t kEventCharged = 0x0093;
constexpr uint16_t kFullCharge = 100;
constexpr uint32_t kSecondsPerHour = 3600;

// Properties: 32 bytes.
constexpr uint32_t kPropertiesSize = 32;
constexpr uint32_t kLearnPeriod = 0;  // u32 seconds
constexpr uint32_t kNextLearn = 4;    // u32 controller seconds
constexpr uint32_t kLearnDelay = 8;
constexpr uint32_t kAutoLearn = 9;
constexpr uint32_t kMode = 10;
constexpr uint32_t kRest = 11;
// 21 bytes: the tail from byte 11 on, which is stored and handed back as it came, without being
// interpreted here.
constexpr uint32_t kRestSize = kPropertiesSize - kRest;
constexpr uint8_t kTypeWithModes = 5;

// Mode list: a count, then eight bytes per mode.
constexpr uint32_t kModeEntries = 4;
constexpr uint32_t kModeEntrySize = 8;
constexpr uint32_t kModeHours = 1;
constexpr uint32_t kModeLife = 2;
constexpr uint32_t kModeFlags = 4;  // u16, bit 0 transparent
constexpr uint32_t kDefaultHours = 12;

// Gas-gauge read: mailbox byte 0 = 1, the offset in bytes 4-5, the byte
// count in word 2; the bytes come back at 7 and 8 of the reply.
constexpr uint32_t kGasGaugeMemorySize = 256;
constexpr uint32_t kGasGaugeReplySize = 9;
constexpr uint32_t kGasGaugeData = 7;
constexpr uint32_t kGasGaugeMaxBytes = 2;

// Only the first battery is ever worked on. Null means the controller has none, and each caller
// must check for that before using the result.
BatteryModel* batteryIn(ControllerModel& c) { return c.batteries.empty() ? nullptr : &c.batteries.front(); }

uint8_t readProperties(FwRequest& r) {
    const BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    std::vector<uint8_t> reply(kPropertiesSize, 0);
    putLe32(reply.data() + kLearnPeriod, b->learnPeriod);
    putLe32(reply.data() + kNextLearn, b->nextLearn);
    reply[kLearnDelay] = b->learnDelay;
    reply[kAutoLearn] = b->autoLearn;
    reply[kMode] = b->mode;
    // The reply starts zeroed, so a stored tail shorter than 21 bytes is padded with zeros; the
    // min keeps a longer one inside the 32 bytes.
    std::copy_n(b->propertiesRest.begin(), std::min<size_t>(b->propertiesRest.size(), kRestSize),
                reply.begin() + kRest);
    return answerWith(r, reply);
}

bool offersMode(const BatteryModel& b, uint8_t mode) {
    return std::find(b.modes.begin(), b.modes.end(), mode) != b.modes.end();
}

// A mode is taken only by a module that has modes and offers that one; the
// warn mode of the automatic learn cycle only by one that does not learn
// transparently.
uint8_t writeProperties(FwRequest& r) {
    BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    const uint8_t* in = r.data;
    const uint8_t autoLearn = in[kAutoLearn];
    const uint8_t mode = in[kMode];
    // Every check comes before the first assignment below, so that a refused write leaves the
    // battery untouched.
    if (autoLearn > static_cast<uint8_t>(AutoLearnMode::Warn)) return kFwInvalidArgs;
    if (autoLearn == static_cast<uint8_t>(AutoLearnMode::Warn) && b->transparentLearn) return kFwInvalidArgs;
    // The present mode may be written back whatever the module offers, and mode 0 can be chosen by
    // any module. This lets a host read the properties, alter only the learn period, and write
    // them all back.
    if (mode != b->mode &&
        (mode != 0 && (!b->modesSupported || b->type != kTypeWithModes || !offersMode(*b, mode))))
        return kFwInvalidArgs;
    const std::string rest(reinterpret_cast<const char*>(in + kRest), kRestSize);
    // Must be worked out before the assignments, which would make every comparison equal. It
    // decides only whether an event is logged: a write of identical values still succeeds and
    // marks the request as changed.
    const bool changes = b->learnPeriod != getLe32(in + kLearnPeriod) ||
                         b->nextLearn != getLe32(in + kNextLearn) || b->learnDelay != in[kLearnDelay] ||
                         b->autoLearn != autoLearn || b->mode != mode || b->propertiesRest != rest;
    b->learnPeriod = getLe32(in + kLearnPeriod);
    b->nextLearn = getLe32(in + kNextLearn);
    b->learnDelay = in[kLearnDelay];
    b->autoLearn = autoLearn;
    b->mode = mode;
    b->propertiesRest = rest;
    if (changes)
        FwEventLog::log(r.controller, SettingEvent::kBatteryPropertiesChanged, EventClass::Info,
                        kBatteryLocale, "Battery properties changed");
    r.changed = true;
    return kFwOk;
}

// A module that does not take modes does not know the command.
uint8_t readModes(FwRequest& r) {
    const BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    if (!b->modesSupported) return kFwInvalidCommand;
    const size_t count = b->modes.size();
    std::vector<uint8_t> reply(kModeEntries + count * kModeEntrySize, 0);
    putLe32(reply.data(), static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        uint8_t* entry = reply.data() + kModeEntries + i * kModeEntrySize;
        entry[0] = static_cast<uint8_t>(b->modes[i]);
        // The per-mode lists run parallel to the modes but may be shorter; a mode past the end of
        // one gets 12 hours, life 0 or no flags. Three modes make a reply of 4 + 3 * 8 = 28 bytes.
        entry[kModeHours] = static_cast<uint8_t>(i < b->modeHours.size() ? b->modeHours[i] : kDefaultHours);
        entry[kModeLife] = static_cast<uint8_t>(i < b->modeLife.size() ? b->modeLife[i] : 0);
        putLe16(entry + kModeFlags,
                static_cast<uint16_t>(i < b->modeTransparent.size() ? b->modeTransparent[i] : 0));
    }
    return answerWith(r, reply);
}

// Learning, sleeping and sealing need a module that is awake and not
// learning already.
uint8_t startLearn(FwRequest& r) {
    BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    if (b->mfgState != static_cast<uint8_t>(BatteryMfgState::Active) || (b->status & FwBattery::kLearnActive))
        return kFwWrongState;
    FwBattery::startLearn(r.controller, *b);
    r.changed = true;
    return kFwOk;
}

// Shared by sleep and seal. As the module must still be active, one that sleeps cannot be sealed
// afterwards, nor a sealed one put to sleep.
uint8_t putAside(FwRequest& r, BatteryMfgState to, const char* what) {
    BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    if (b->mfgState != static_cast<uint8_t>(BatteryMfgState::Active) || (b->status & FwBattery::kLearnActive))
        return kFwWrongState;
    b->mfgState = static_cast<uint8_t>(to);
    // The clock no longer moves a battery that is not active, so a charging or discharging bit
    // left set here would stay set with nothing to end it.
    b->status &= ~(FwBattery::kCharging | FwBattery::kDischarging);
    b->chargeCarry = 0;
    FwEventLog::log(
        r.controller,
        to == BatteryMfgState::Sealed ? SettingEvent::kBatterySealed : SettingEvent::kBatteryAsleep,
        EventClass::Info, kBatteryLocale, what);
    r.changed = true;
    return kFwOk;
}

uint8_t sleep(FwRequest& r) { return putAside(r, BatteryMfgState::Asleep, "Battery put to sleep"); }
uint8_t seal(FwRequest& r) { return putAside(r, BatteryMfgState::Sealed, "Battery sealed"); }

uint8_t readGasGauge(FwRequest& r) {
    const BatteryModel* b = batteryIn(r.controller);
    if (b == nullptr) return kFwHardwareAbsent;
    const uint32_t offset = (r.mbox[1] & 0xFFFF);
    const uint32_t count = r.mbox[2];
    // The count is bounded before it is added to a 16-bit offset, so the sum cannot wrap. Offset
    // 254 with count 2 is the last full read; offset 255 with count 2 reaches 257 and is refused.
    if ((r.mbox[0] & 0xFF) != 1 || count == 0 || count > kGasGaugeMaxBytes ||
        offset + count > kGasGaugeMemorySize)
        return kFwInvalidArgs;
    std::vector<uint8_t> reply(kGasGaugeReplySize, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = offset + i;
        // Stored memory may be shorter than the 256 bytes that can be addressed; what lies past
        // its end reads as zero.
        reply[kGasGaugeData + i] =
            static_cast<uint8_t>(at < b->gasGaugeMemory.size() ? b->gasGaugeMemory[at] : 0);
    }
    return answerWith(r, reply);
}

const FwRegistration registrations[] = {
    {kDcmdBbuGetProperties, readProperties},
    {kDcmdBbuSetProperties, writeProperties, FwNeeds::ModelAndNewEvents},
    {kDcmdBbuGetModes, readModes},
    {kDcmdBbuStartLearn, startLearn, FwNeeds::ModelAndNewEvents},
    {kDcmdBbuMfgSleep, sleep, FwNeeds::ModelAndNewEvents},
    {kDcmdBbuMfgSeal, seal, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlReadGasGauge, readGasGauge},
};

// The charge moves by whole percents at the battery's rate; the seconds
// short of the next percent are carried over, so that any steps of time
// add up to the same.
void moveCharge(BatteryModel& b, uint64_t seconds, bool up) {
    // The rate is in percent per hour: 50 gives 3600 / 50 = 72 seconds a percent. The inner max
    // turns a rate of 0 into 1 to avoid dividing by zero, and the outer one keeps a rate above
    // 3600 from giving 0 seconds.
    const uint64_t perPercent = std::max<uint64_t>(1, kSecondsPerHour / std::max<uint16_t>(b.chargeRate, 1));
    // With 72 seconds a percent, a carry of 30 and 200 seconds passed, the total of 230 moves the
    // charge 3 percent and carries 14.
    const uint64_t total = b.chargeCarry + seconds;
    const uint64_t steps = total / perPercent;
    b.chargeCarry = static_cast<uint32_t>(total % perPercent);
    const uint64_t now = b.relativeCharge;
    b.relativeCharge = static_cast<uint16_t>(up ? std::min<uint64_t>(kFullCharge, now + steps)
                                                : (steps >= now ? 0 : now - steps));
    // Remaining capacity is derived from the charge, so it must follow every move; a full capacity
    // of 1500 at 80 percent gives 1200. With no full capacity known it is left alone.
    if (b.fullCapacity != 0)
        b.remainingCapacity =
            static_cast<uint16_t>(uint32_t{b.fullCapacity} * b.relativeCharge / kFullCharge);
}

bool awake(const BatteryModel& b) { return b.mfgState == static_cast<uint8_t>(BatteryMfgState::Active); }

}  // namespace

// Does not check that the battery is awake and not learning; both callers do so first. The carry
// is dropped because it was counted towards charging, and the cycle now discharges.
void FwBattery::startLearn(ControllerModel& c, BatteryModel& b) {
    b.status &= ~(kCharging | kLearnRequested | kPeriodicLearn);
    b.status |= kLearnActive | kDischarging;
    if (b.transparentLearn) b.status |= kTransparentLearn;
    b.learnElapsed = 0;
    b.chargeCarry = 0;
    FwEventLog::log(c, kEventLearnStarted, EventClass::Info, kBatteryLocale, "Battery started learn cycle");
}

bool FwBattery::runs(const ControllerModel& c) {
    const BatteryModel* b = sim::batteryOf(c);
    return b != nullptr && awake(*b) && (b->status & (kLearnActive | kCharging)) != 0;
}

bool FwBattery::settle(ControllerModel& c, int64_t passed) {
    BatteryModel* b = batteryIn(c);
    // A clock that stood still or went back moves nothing, but the caller still learns whether
    // time must be kept.
    if (b == nullptr || !awake(*b) || passed <= 0) return runs(c);
    uint64_t left = static_cast<uint64_t>(passed);
    if (b->status & kLearnActive) {
        // The time is split where the cycle ends: with 3600 learn seconds, 3000 elapsed and 1000
        // passed, 600 go to discharging and the other 400 to charging below. The inner min keeps
        // the unsigned subtraction from wrapping if the elapsed time exceeds the learn time.
        const uint64_t learning =
            std::min<uint64_t>(left, b->learnSeconds - std::min(b->learnElapsed, b->learnSeconds));
        b->learnElapsed += static_cast<uint32_t>(learning);
        moveCharge(*b, learning, false);
        left -= learning;
        if (b->learnElapsed >= b->learnSeconds) {
            b->status &= ~(kLearnActive | kDischarging);
            if (b->transparentLearn) b->status &= ~kTransparentLearn;
            // Set before the charging step below, so that the time left over counts in this same
            // call.
            b->status |= kCharging;
            b->learnElapsed = 0;
            b->chargeCarry = 0;
            ++b->cycleCount;
            FwEventLog::log(c, kEventLearnCompleted, EventClass::Info, kBatteryLocale,
                            "Battery relearn completed");
        }
    }
    if ((b->status & kCharging) && left > 0) {
        moveCharge(*b, left, true);
    }
    // Tested even when no time is left, so that a battery already full after its learn cycle does
    // not stay marked as charging.
    if ((b->status & kCharging) && b->relativeCharge >= kFullCharge) {
        b->status &= ~kCharging;
        b->chargeCarry = 0;
        FwEventLog::log(c, kEventCharged, EventClass::Info, kBatteryLocale, "Battery charge complete");
    }
    return runs(c);
}

// A next learn time of 0 means none is scheduled. While a cycle runs, the due time is left as it
// is and looked at again on a later call.
bool FwBattery::startDueLearn(ControllerModel& c, int64_t nowSeconds) {
    BatteryModel* b = batteryIn(c);
    if (b == nullptr || !awake(*b) || b->nextLearn == 0 || (b->status & kLearnActive)) return false;
    if (b->autoLearn == static_cast<uint8_t>(AutoLearnMode::Off)) return false;
    // Brings the host's time, counted from 1970, to the controller's count from 2000, in which the
    // next learn time is kept.
    const int64_t clock = nowSeconds + c.timeOffset - kControllerEpoch;
    if (clock < static_cast<int64_t>(b->nextLearn)) return false;
    const int64_t late = clock - b->nextLearn;
    // The next one after this: a period on, past the present.
    int64_t next = 0;
    if (b->learnPeriod != 0) {
        // Whole periods are added, so the schedule keeps its phase and missed cycles are not made
        // up. Due at 1000 with period 300 and the clock at 1700: late is 700, 700 / 300 + 1 = 3
        // periods, next is 1900.
        next = int64_t{b->nextLearn} + (late / b->learnPeriod + 1) * int64_t{b->learnPeriod};
        // A time that does not fit the 32-bit field becomes 0, which ends the schedule, as a
        // period of 0 does.
        if (next > UINT32_MAX) next = 0;
    }
    // Moved on before the modes part, so that warn mode too asks once per due time and not on each
    // call.
    b->nextLearn = static_cast<uint32_t>(next);
    if (b->autoLearn == static_cast<uint8_t>(AutoLearnMode::Warn)) {
        b->status |= kLearnRequested;
        FwEventLog::log(c, kEventLearnRequested, EventClass::Warning, kBatteryLocale,
                        "Battery requires a learn cycle");
        return true;
    }
    startLearn(c, *b);
    // The cycle began when it was due: the time since counts.
    const uint64_t learning = std::min<uint64_t>(static_cast<uint64_t>(late), b->learnSeconds);
    // Must follow startLearn, which zeroes the elapsed time and the carry. Even if the whole learn
    // time has gone by, the cycle stays active here; the next settle() with time to pass completes
    // it.
    b->learnElapsed = static_cast<uint32_t>(learning);
    moveCharge(*b, learning, false);
    return true;
}

}  // namespace sim
