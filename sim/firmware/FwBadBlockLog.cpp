// The bad-block log of virtual drives: per drive, the bad blocks the
// controller corrected and the entries its bad-block table still holds,
// for one drive named by its reference or for every target id at once. A
// controller whose bad-block management is off answers 1.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwVdRef.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

constexpr uint8_t kFwBbmDisabled = 0x01;

// One drive's entry: the corrected count, the uncorrected count, 16 bytes
// left zero.
constexpr uint32_t kEntrySize = 32;
constexpr uint32_t kEntryCorrected = 0;    // u64
constexpr uint32_t kEntryUncorrected = 8;  // u64
// Every drive's: the count of drives, a reserved word, then one entry per
// target id 0 to 63.
constexpr uint32_t kListCount = 0;
constexpr uint32_t kListEntries = 8;
constexpr uint32_t kListTargets = 64;

bool bbmEnabled(const ControllerModel& c) { return c.vdBbmSupported && c.mfgVdBbm; }

void putEntry(const VirtualDriveModel& v, uint8_t* at) {
    putLe64(at + kEntryCorrected, v.badBlocksCorrected);
    putLe64(at + kEntryUncorrected, v.badBlocks);
}

uint8_t readBadBlockLog(FwRequest& r) {
    if (!bbmEnabled(r.controller)) return kFwBbmDisabled;
    VirtualDriveModel* v = nullptr;
    const uint8_t status = resolveVd(r.controller, r.mbox[0], v);
    if (status != kFwOk) return status;
    std::vector<uint8_t> reply(kEntrySize);
    putEntry(*v, reply.data());
    return answerWith(r, reply);
}

uint8_t readAllBadBlockLogs(FwRequest& r) {
    if (!bbmEnabled(r.controller)) return kFwBbmDisabled;
    std::vector<uint8_t> reply(kListEntries + kEntrySize * kListTargets);
    uint32_t count = 0;
    for (const VirtualDriveModel& v : r.controller.virtualDrives) {
        if (v.target >= kListTargets) continue;
        putEntry(v, &reply[kListEntries + kEntrySize * v.target]);
        ++count;
    }
    putLe32(&reply[kListCount], count);
    return answerWith(r, reply);
}

const FwRegistration registrations[] = {
    {kDcmdLdGetBadBlockLog, readBadBlockLog},
    {kDcmdLdGetAllBadBlockLogs, readAllBadBlockLogs},
};

}  // namespace
}  // namespace sim
