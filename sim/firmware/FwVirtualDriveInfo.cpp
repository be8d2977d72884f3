// One virtual drive, addressed by its target id in mailbox byte 0: its
// 384-byte information block, its progress block, the write of its properties (which also names
// the drive's sequence number, mailbox bytes 2-3, so that a write meant for
// an older configuration is refused) and its allowed-operations word.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfigLayout.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/FwVirtualDriveOperations.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {
namespace {

constexpr uint32_t kInfoSize = 384;
constexpr uint32_t kBlocks = 256;    // u64, the drive's size
constexpr uint32_t kRunning = 264;   // bit per operation in progress
constexpr uint32_t kProgress = 268;  // u16 progress, u16 seconds per operation
constexpr uint32_t kProgressSize = 4;
constexpr uint32_t kPreservedCache = 43;
// The spans, as the drive's record in the configuration image has them.
constexpr uint32_t kSpans = fwcfg::kLdSpans;
constexpr uint32_t kSpansSize = fwcfg::kSpanSize * fwcfg::kSpanRoom;
static_assert(kLdHeadSize <= kSpans && kSpans + kSpansSize <= kBlocks);
constexpr uint32_t kFlags303 = 303;
static_assert(kLdHeadSize <= kBlocks);
static_assert(kProgress + kProgressSize * 4 <= kFlags303 && kFlags303 < kInfoSize);
constexpr uint8_t kWholeSize = 0x01;
// The drive's device identifier: the start of its identification page, as
// the operating system reads it from the disk the drive appears as.
constexpr uint32_t kIdentifier = 304;
constexpr uint32_t kIdentifierSize = 64;
static_assert(kFlags303 < kIdentifier &&
              kIdentifier + kIdentifierSize <=
                  kInfoSize);  // the size is taken whole, without a mirror or parity share

constexpr uint32_t kAllowedOpsSize = 4;
constexpr uint32_t kMaxSpans = 8;

uint8_t targetOf(const FwRequest& r) { return static_cast<uint8_t>(r.mbox[0]); }
uint16_t sequenceOf(const FwRequest& r) { return static_cast<uint16_t>(r.mbox[0] >> 16); }

VirtualDriveModel* find(ControllerModel& c, uint8_t target) {
    auto it = std::find_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                           [target](const VirtualDriveModel& v) { return v.target == target; });
    return it == c.virtualDrives.end() ? nullptr : &*it;
}

size_t drivesOf(const ControllerModel& c, uint32_t arrayId) {
    for (const ArrayModel& a : c.arrays)
        if (a.id == arrayId) return a.drives.size();
    return 0;
}

// The progress and elapsed seconds of each running operation, a pair of
// u16 per operation from `words`, as the information and progress blocks
// both lay them out; returns a bit per running operation.
uint32_t putOperations(const VirtualDriveModel& v, uint8_t* words) {
    uint32_t running = 0;
    for (size_t i = 0; i < std::size(kVdOperations); ++i) {
        const VdOperation& op = kVdOperations[i];
        if (!(v.*op.running)) continue;
        running |= 1u << i;
        putLe16(words + kProgressSize * i, v.*op.progress);
        putLe16(words + kProgressSize * i + 2, v.*op.elapsed);
    }
    return running;
}

// The span records of `v` as the configuration image lays them out, where
// each virtual drive's spans follow those of the drives listed before it.
void putSpans(const ControllerModel& c, const VirtualDriveModel& v, uint8_t* out) {
    putSpanRecords(c, static_cast<size_t>(&v - c.virtualDrives.data()), out);
}

uint8_t readInfo(FwRequest& r) {
    const VirtualDriveModel* v = find(r.controller, targetOf(r));
    if (v == nullptr) return kFwNoDevice;
    std::vector<uint8_t> block(kInfoSize);
    uint8_t* b = block.data();
    const size_t spans = std::min<size_t>(v->spans.size(), kMaxSpans);
    putLdHead(r.controller, *v, spans != 0 ? drivesOf(r.controller, v->spans[0]) : 0, spans, b);
    putSpans(r.controller, *v, b + kSpans);
    b[kPreservedCache] = v->preservedCache ? 1 : 0;
    putLe64(b + kBlocks, v->blocks);
    b[kRunning] = static_cast<uint8_t>(putOperations(*v, b + kProgress));
    if (v->wholeSize) b[kFlags303] |= kWholeSize;
    const std::vector<uint8_t> id = ptid::virtualDriveIdentification(r.controller, *v);
    std::copy_n(id.begin(), std::min<size_t>(id.size(), kIdentifierSize), b + kIdentifier);
    return answerWith(r, block);
}

// The progress block: a bit per running operation, then its progress and
// elapsed seconds, in the order of the information block's.
constexpr uint32_t kProgressBlockSize = 36;
constexpr uint32_t kProgressRunning = 0;  // u32
constexpr uint32_t kProgressWords = 4;
constexpr uint32_t kProgressPaused = 24;  // u32, a bit per suspended operation, as the running bits
constexpr uint32_t kEraseRunning = 1u << 4;
static_assert(kProgressWords + kProgressSize * std::size(kVdOperations) <= kProgressPaused);

uint8_t readProgress(FwRequest& r) {
    const VirtualDriveModel* v = find(r.controller, targetOf(r));
    if (v == nullptr) return kFwNoDevice;
    std::vector<uint8_t> block(kProgressBlockSize, 0);
    uint8_t* b = block.data();
    putLe32(b + kProgressRunning, putOperations(*v, b + kProgressWords));
    // A secure erase runs alone on its drive and reports in the first pair.
    if (v->erasing) {
        putLe32(b + kProgressRunning, getLe32(b + kProgressRunning) | kEraseRunning);
        putLe16(b + kProgressWords, v->eraseProgress);
        putLe16(b + kProgressWords + 2, v->eraseElapsed);
    }
    uint32_t paused = 0;
    for (size_t i = 0; i < std::size(kVdOperations); ++i)
        if (v->*kVdOperations[i].running && v->*kVdOperations[i].paused) paused |= 1u << i;
    putLe32(b + kProgressPaused, paused);
    return answerWith(r, block);
}

uint8_t writeProperties(FwRequest& r) {
    VirtualDriveModel* v = find(r.controller, targetOf(r));
    if (v == nullptr) return kFwNoDevice;
    if (v->sequence != sequenceOf(r)) return kFwSequenceMismatch;
    const VirtualDriveModel before = *v;
    if (!applyLdProperties(r.data, *v)) return kFwInvalidArgs;
    r.changed = true;
    if (*v == before) return kFwOk;
    // The event carries the properties before and after.
    ControllerModel& c = r.controller;
    FwEventLog::log(c, SettingEvent::kVdPropertiesChanged, EventClass::Info, EventLocale::kVirtualDrive,
                    "Properties changed on VD " + std::to_string(v->target));
    EventModel& e = c.events.back();
    e.argType = static_cast<uint8_t>(EventArgType::LdProps);
    e.argLd = v->target;
    e.argOldProps = ldEventPolicies(c, before);
    e.argOldName = before.name;
    e.argNewProps = ldEventPolicies(c, *v);
    e.argNewName = v->name;
    return kFwOk;
}

uint8_t readAllowedOps(FwRequest& r) {
    const VirtualDriveModel* v = find(r.controller, targetOf(r));
    if (v == nullptr) return kFwNoDevice;
    std::vector<uint8_t> word(kAllowedOpsSize);
    putLe32(word.data(), currentVdOps(*v));
    return answerWith(r, word);
}

const FwRegistration registrations[] = {
    {kDcmdLdGetInfo, readInfo},
    {kDcmdLdGetProgress, readProgress},
    {kDcmdLdSetProperties, writeProperties, FwNeeds::ModelAndNewEvents},
    {kDcmdLdGetAllowedOps, readAllowedOps},
};

}  // namespace
}  // namespace sim
