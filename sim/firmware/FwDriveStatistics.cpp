// The performance monitor's pages of one drive, named by its reference in
// mailbox word 0 and the page in word 1: the longest commands (page 2), the
// response-time histogram (page 3) and the running averages with the
// drive's sector and command counters (page 4), composed from the drive's
// counters. The host reads as much of a page as it asks for.
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kLongestPage = 2;
constexpr uint32_t kHistogramPage = 3;
constexpr uint32_t kAveragesPage = 4;

// Longest commands: ten records.
constexpr uint32_t kLongestRecords = 10;
constexpr uint32_t kLongestRecordSize = 40;
constexpr uint32_t kLongestStart = 12;  // u32 ticks
constexpr uint32_t kLongestEnd = 16;    // u32 ticks
constexpr uint32_t kLongestStamp = 20;  // u32 controller time; 0: empty record
constexpr uint32_t kLongestCdb = 24;    // 16 bytes
static_assert(kLongestCdb + 16 == kLongestRecordSize);

// Histogram: a u32 count per bin.
constexpr uint32_t kHistogramBins = 38;

// Running averages and counters.
constexpr uint32_t kAveragesSize = 56;
constexpr uint32_t kIops = 0;
constexpr uint32_t kTransferRate = 4;
constexpr uint32_t kResponseTicks = 8;
constexpr uint32_t kQueueDepth = 12;
constexpr uint32_t kSectorsRead = 16;     // u64
constexpr uint32_t kSectorsWritten = 24;  // u64
constexpr uint32_t kSectorsFua = 32;      // u64
constexpr uint32_t kReads = 40;
constexpr uint32_t kWrites = 44;
constexpr uint32_t kFuaWrites = 48;
constexpr uint32_t kFlushes = 52;
static_assert(kFlushes + 4 == kAveragesSize);

std::vector<uint8_t> longestCommands(const ControllerModel& c, const DriveModel& d) {
    std::vector<uint8_t> page(kLongestRecords * kLongestRecordSize);
    const size_t count = std::min<size_t>(d.statLongest.size(), kLongestRecords);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = page.data() + i * kLongestRecordSize;
        putLe32(record + kLongestStart, 0);
        putLe32(record + kLongestEnd, d.statLongest[i]);
        putLe32(record + kLongestStamp, FwEventLog::controllerTime(c));
    }
    return page;
}

std::vector<uint8_t> histogram(const DriveModel& d) {
    std::vector<uint8_t> page(kHistogramBins * 4);
    const size_t bins = std::min<size_t>(d.statHistogram.size(), kHistogramBins);
    for (size_t i = 0; i < bins; ++i) putLe32(page.data() + 4 * i, d.statHistogram[i]);
    return page;
}

// The counters in the order the model keeps them, each at its place and
// width in the page.
struct Counter {
    uint32_t offset;
    bool wide;  // u64
};
constexpr Counter kCounters[] = {
    {kIops, false},       {kTransferRate, false},  {kResponseTicks, false}, {kQueueDepth, false},
    {kSectorsRead, true}, {kSectorsWritten, true}, {kSectorsFua, true},     {kReads, false},
    {kWrites, false},     {kFuaWrites, false},     {kFlushes, false},
};

std::vector<uint8_t> averages(const DriveModel& d) {
    std::vector<uint8_t> page(kAveragesSize);
    const size_t count = std::min(d.statCounters.size(), std::size(kCounters));
    for (size_t i = 0; i < count; ++i) {
        if (kCounters[i].wide) putLe64(page.data() + kCounters[i].offset, d.statCounters[i]);
        else putLe32(page.data() + kCounters[i].offset, d.statCounters[i]);
    }
    return page;
}

uint8_t readStatistics(FwRequest& r) {
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(r.controller, r.mbox[0], &d); status != kFwOk)
        return status;
    switch (r.mbox[1]) {
        case kLongestPage: return answerWith(r, longestCommands(r.controller, *d));
        case kHistogramPage: return answerWith(r, histogram(*d));
        case kAveragesPage: return answerWith(r, averages(*d));
        default: return kFwInvalidArgs;
    }
}

const FwRegistration registration(kDcmdDpmGetStatistics, readStatistics);

}  // namespace
}  // namespace sim
