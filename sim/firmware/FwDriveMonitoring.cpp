// Drive performance monitoring: its configuration (whether it runs, how many
// commands it averages, how many of the longest it keeps, its tick rate), and
// the command that turns it off or on or clears kinds of statistics.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kConfigSize = 16;
constexpr uint32_t kState = 0;
constexpr uint32_t kMaxCommands = 2;  // u16
constexpr uint32_t kMaxLatency = 4;   // u16
constexpr uint32_t kTickRate = 8;     // u32
static_assert(kTickRate + 4 <= kConfigSize);

constexpr uint32_t kOff = 0;
constexpr uint32_t kOn = 1;
constexpr uint32_t kClear = 2;
// Kinds of statistics a clear names: longest commands, histogram, running
// average, extended counters.
constexpr uint32_t kLongest = 0x02;
constexpr uint32_t kHistogram = 0x04;
constexpr uint32_t kAverages = 0x08;
constexpr uint32_t kExtended = 0x10;
constexpr uint32_t kStatisticKinds = kLongest | kHistogram | kAverages | kExtended;

constexpr uint16_t kEventMonitoringStarted = 0x0190;
constexpr uint16_t kEventMonitoringStopped = 0x0191;
constexpr uint16_t kEventStatisticsCleared = 0x0192;

// Clears the drive's statistics of the kinds in `kinds`: the running
// averages are its first four counters, the extended counters the rest.
constexpr size_t kAverageCounters = 4;

void clearStatistics(DriveModel& d, uint32_t kinds) {
    if ((kinds & kLongest) != 0) d.statLongest.clear();
    if ((kinds & kHistogram) != 0) d.statHistogram.clear();
    for (size_t i = 0; i < d.statCounters.size(); ++i) {
        const uint32_t kind = i < kAverageCounters ? kAverages : kExtended;
        if ((kinds & kind) != 0) d.statCounters[i] = 0;
    }
}

uint8_t readConfig(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> block(kConfigSize);
    block[kState] = c.dpmEnabled ? 1 : 0;
    putLe16(block.data() + kMaxCommands, c.dpmMaxCommands);
    putLe16(block.data() + kMaxLatency, c.dpmMaxLatency);
    putLe32(block.data() + kTickRate, c.dpmTickRate);
    return answerWith(r, block);
}

uint8_t setConfig(FwRequest& r) {
    ControllerModel& c = r.controller;
    switch (r.mbox[0]) {
        case kOff:
        case kOn: {
            const bool on = r.mbox[0] == kOn;
            if (c.dpmEnabled == on) return kFwOk;
            c.dpmEnabled = on;
            FwEventLog::log(
                c, on ? kEventMonitoringStarted : kEventMonitoringStopped, EventClass::Info,
                EventLocale::kController,
                on ? "Drive performance monitoring started" : "Drive performance monitoring stopped");
            break;
        }
        case kClear:
            if (r.mbox[1] == 0 || (r.mbox[1] & ~kStatisticKinds) != 0) return kFwInvalidArgs;
            for (DriveModel& d : c.drives) clearStatistics(d, r.mbox[1]);
            FwEventLog::log(c, kEventStatisticsCleared, EventClass::Info, EventLocale::kController,
                            "Drive performance statistics cleared");
            break;
        default: return kFwInvalidArgs;
    }
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdDpmGetConfig, readConfig},
    {kDcmdDpmSetConfig, setConfig, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
