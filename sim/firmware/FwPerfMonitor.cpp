// The controller's performance monitor: a start with an interval in minutes
// (mailbox bytes 0-1) begins a collection, a start with interval 0 stops it,
// and the results read gives what the last complete interval collected. The
// results are one block sized by the configuration: the cache part (its
// header, an entry per ordinary virtual drive, an entry per SSD cache
// volume), then the virtual-drive part (its header and an entry per ordinary
// virtual drive); the host sizes its buffer the same way.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kMaxInterval = 1440;
constexpr uint32_t kSecondsPerMinute = 60;

// Cache part.
constexpr uint32_t kPartOffset = 0;  // u32: where the virtual-drive part starts
constexpr uint32_t kCachePeriod = 4;
constexpr uint32_t kCacheMetrics = 8;  // seven u32, in the model's order
constexpr uint32_t kCacheMetricCount = 7;
constexpr uint32_t kSscCount = 36;      // u16
constexpr uint32_t kLdCacheCount = 38;  // u16
constexpr uint32_t kCacheHeader = 40;
static_assert(kCacheMetrics + 4 * kCacheMetricCount == kSscCount);

constexpr uint32_t kLdCacheEntry = 104;
constexpr uint32_t kLdCacheTarget = 0;
constexpr uint32_t kLdCacheCounts = 8;  // 24 u32: cache reads, writes, SSC reads, writes
constexpr uint32_t kLdCacheCountCount = 24;
static_assert(kLdCacheCounts + 4 * kLdCacheCountCount == kLdCacheEntry);

constexpr uint32_t kSscEntry = 116;
constexpr uint32_t kSscTarget = 0;
constexpr uint32_t kSscWindows = 4;      // u32
constexpr uint32_t kSscNewWindows = 8;   // u32
constexpr uint32_t kSscLinesInUse = 12;  // u8
constexpr uint32_t kSscCounts = 16;      // u32: windows with those lines, reads, writes, 22 histogram counts
constexpr uint32_t kSscCountCount = 25;
static_assert(kSscCounts + 4 * kSscCountCount == kSscEntry);

// Virtual-drive part.
constexpr uint32_t kLdPartLength = 0;  // u32
constexpr uint32_t kLdPartPeriod = 4;  // u32
constexpr uint32_t kLdPartHeader = 8;
constexpr uint32_t kLdEntry = 120;
constexpr uint32_t kLdTarget = 0;
constexpr uint32_t kLdIdle = 2;    // u16
constexpr uint32_t kLdCounts = 8;  // u32: MB read, MB written, 26 counts by size and randomness
constexpr uint32_t kLdCountCount = 28;
static_assert(kLdCounts + 4 * kLdCountCount == kLdEntry);

uint32_t valueAt(const std::vector<uint32_t>& values, size_t index) {
    return index < values.size() ? values[index] : 0;
}

// Seconds the held results cover: a running collection reports its last
// complete interval, none before the first one ends.
uint32_t resultsPeriod(const ControllerModel& c) {
    if (!c.perfMonRunning) return c.perfMonPeriod;
    const uint32_t interval = c.perfMonInterval * kSecondsPerMinute;
    const uint32_t now = FwEventLog::controllerTime(c);
    if (interval == 0 || now < c.perfMonStarted) return 0;
    return now - c.perfMonStarted >= interval ? interval : 0;
}

uint8_t startOrStop(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.perfMonitorSupported) return kFwInvalidCommand;
    const uint32_t interval = r.mbox[0] & 0xFFFF;
    if (interval > kMaxInterval || (r.mbox[0] >> 16) != 0 || r.mbox[1] != 0 || r.mbox[2] != 0)
        return kFwInvalidArgs;
    if (interval == 0) {
        c.perfMonPeriod = resultsPeriod(c);
        c.perfMonRunning = false;
    } else {
        c.perfMonRunning = true;
        c.perfMonInterval = static_cast<uint16_t>(interval);
        c.perfMonStarted = FwEventLog::controllerTime(c);
        c.perfMonPeriod = 0;
    }
    r.changed = true;
    return kFwOk;
}

uint8_t readResults(FwRequest& r) {
    const ControllerModel& c = r.controller;
    if (!c.perfMonitorSupported) return kFwInvalidCommand;
    std::vector<const VirtualDriveModel*> ordinary;
    std::vector<const VirtualDriveModel*> cacheVolumes;
    for (const VirtualDriveModel& vd : c.virtualDrives)
        (vd.ssdCache ? cacheVolumes : ordinary).push_back(&vd);
    const auto lds = static_cast<uint32_t>(ordinary.size());
    const auto sscs = static_cast<uint32_t>(cacheVolumes.size());
    const uint32_t cachePart = kCacheHeader + kLdCacheEntry * lds + kSscEntry * sscs;
    std::vector<uint8_t> block(cachePart + kLdPartHeader + kLdEntry * lds);
    const uint32_t period = resultsPeriod(c);

    uint8_t* head = block.data();
    putLe32(head + kPartOffset, cachePart);
    putLe32(head + kCachePeriod, period);
    for (uint32_t i = 0; i < kCacheMetricCount; ++i)
        putLe32(head + kCacheMetrics + 4 * i, valueAt(c.perfMonCache, i));
    putLe16(head + kSscCount, static_cast<uint16_t>(sscs));
    putLe16(head + kLdCacheCount, static_cast<uint16_t>(lds));
    uint8_t* at = head + kCacheHeader;
    for (const VirtualDriveModel* vd : ordinary) {
        at[kLdCacheTarget] = static_cast<uint8_t>(vd->target);
        for (uint32_t i = 0; i < kLdCacheCountCount; ++i)
            putLe32(at + kLdCacheCounts + 4 * i, valueAt(vd->perfCache, i));
        at += kLdCacheEntry;
    }
    for (const VirtualDriveModel* vd : cacheVolumes) {
        at[kSscTarget] = static_cast<uint8_t>(vd->target);
        putLe32(at + kSscWindows, valueAt(vd->perfSsc, 0));
        putLe32(at + kSscNewWindows, valueAt(vd->perfSsc, 1));
        at[kSscLinesInUse] = static_cast<uint8_t>(valueAt(vd->perfSsc, 2));
        for (uint32_t i = 0; i < kSscCountCount; ++i)
            putLe32(at + kSscCounts + 4 * i, valueAt(vd->perfSsc, 3 + i));
        at += kSscEntry;
    }
    putLe32(at + kLdPartLength, kLdPartHeader + kLdEntry * lds);
    putLe32(at + kLdPartPeriod, period);
    at += kLdPartHeader;
    for (const VirtualDriveModel* vd : ordinary) {
        at[kLdTarget] = static_cast<uint8_t>(vd->target);
        putLe16(at + kLdIdle, static_cast<uint16_t>(valueAt(vd->perfIo, 0)));
        for (uint32_t i = 0; i < kLdCountCount; ++i)
            putLe32(at + kLdCounts + 4 * i, valueAt(vd->perfIo, 1 + i));
        at += kLdEntry;
    }
    return answerWith(r, block);
}

const FwRegistration registrations[] = {
    {kDcmdCtrlStartStopPerfMon, startOrStop},
    {kDcmdCtrlGetPerfMonResults, readResults},
};

}  // namespace
}  // namespace sim
