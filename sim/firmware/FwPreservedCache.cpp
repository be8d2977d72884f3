// Preserved cache: write data the controller kept for a virtual drive that
// could not take it (it went offline or missing). The list is a mask of target ids; a
// discard drops one drive's, and asks the caller to confirm it in the
// mailbox.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint32_t kMaskSize = 8;
constexpr uint32_t kMaskBits = 8 * kMaskSize;

// Mailbox bytes of the discard.
constexpr uint32_t kMbTarget = 0;
constexpr uint32_t kMbConfirm = 1;
constexpr uint8_t kConfirmed = 1;

uint8_t mailboxByte(const FwRequest& r, uint32_t index) {
    return static_cast<uint8_t>(r.mbox[0] >> (8 * index));
}

uint8_t readList(FwRequest& r) {
    uint64_t mask = 0;
    for (const VirtualDriveModel& v : r.controller.virtualDrives)
        if (v.preservedCache && v.target < kMaskBits) mask |= uint64_t{1} << v.target;
    for (uint32_t target : r.controller.preservedCacheMissing)
        if (target < kMaskBits) mask |= uint64_t{1} << target;
    std::vector<uint8_t> reply(kMaskSize);
    putLe64(reply.data(), mask);
    return answerWith(r, reply);
}

// The data is lost: a warning.
void logDiscarded(ControllerModel& c, uint8_t target) {
    FwEventLog::log(c, SettingEvent::kPreservedCacheDiscarded, EventClass::Warning,
                    EventLocale::kVirtualDrive,
                    "Preserved cache of VD " + std::to_string(target) + " discarded");
}

uint8_t discard(FwRequest& r) {
    if (mailboxByte(r, kMbConfirm) != kConfirmed) return kFwInvalidArgs;
    std::vector<VirtualDriveModel>& vds = r.controller.virtualDrives;
    const uint8_t target = mailboxByte(r, kMbTarget);
    auto vd =
        std::find_if(vds.begin(), vds.end(), [&](const VirtualDriveModel& v) { return v.target == target; });
    if (vd == vds.end()) {
        // The cache of a drive that is gone.
        std::vector<uint32_t>& missing = r.controller.preservedCacheMissing;
        auto kept = std::find(missing.begin(), missing.end(), target);
        if (kept == missing.end()) return kFwNoDevice;
        missing.erase(kept);
        logDiscarded(r.controller, target);
        r.changed = true;
        return kFwOk;
    }
    if (!vd->preservedCache) return kFwInvalidArgs;
    vd->preservedCache = false;
    logDiscarded(r.controller, target);
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdLdGetPreservedCacheList, readList},
    {kDcmdLdDiscardPreservedCache, discard, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
