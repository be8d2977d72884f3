/*
 * Works in two passes over the requested targets that are set in the adapter's preserved-cache
 * mask. The first looks up each drive, lifts a block caused by an offline SSD cache and ends the
 * command at an offline drive when force is not given; the second discards the caches and deletes
 * the offline drives. The readings pass between them in an array indexed by target id. The order
 * matters: a missing force is noticed before the first cache is dropped.
 */
#include "CpMgmt/CmdPro/Configuration/DiscardPreservedCacheCp.h"

#include "CpMgmt/CmdPro/Configuration/PreservedCacheList.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdPropMessages.h"
#include "core/messages/SsdCacheMessages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kAllVds = 64;
constexpr uint8_t kStateOffline = 0;
constexpr uint8_t kAccessBlocked = 3;

// What the first pass read of a drive, for the second.
struct Seen {
    VirtualDisk* vd = nullptr;
    // Starts at a value other than kStateOffline, so a target that was never read does not count
    // as offline.
    uint8_t state = 0xFF;
    uint8_t access = 0;
    uint8_t cacheOffline = 0;

    // Judged by the access policy read before the block was lifted, so a drive unblocked in the
    // first pass is still skipped by the second.
    bool blocked() const { return vd != nullptr && (access == kAccessBlocked || cacheOffline == 1); }
};

}  // namespace

uint32_t DiscardPreservedCacheCp::run(const CpContext& cp, LdInfoParsedObject& record) {
    const int adapter = cp.adapterNumber;
    const uint8_t force = record.getForce();
    const uint64_t mask = preservedcache::readMask(cp.adapter);
    if (mask == 0) {
        printMessage(msg::kNoPreservedCache, adapter);
        return 0;
    }

    uint32_t entries = record.getLdCount();
    const bool all = entries > 0 && record.getLd(0) == kAllVds;
    if (all) {
        uint8_t maxVds = 0;
        cp.adapter->getMaxVdCount(&maxVds);
        entries = maxVds;
    }
    // With the list 3, 7 targetOf(1) is 7; with all drives asked for it is 1, and the targets run
    // from 0 to maxVds - 1.
    auto targetOf = [&](uint32_t j) -> uint32_t { return all ? j : record.getLd(static_cast<uint8_t>(j)); };

    printMessage(msg::kAdapterHeader, adapter);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (cp.manager->getVdList(&vds) != 0) vds = nullptr;

    Seen seen[256];
    for (uint32_t j = 0; j < entries; ++j) {
        const uint32_t t = targetOf(j);
        if (!preservedcache::has(mask, t)) continue;
        Seen& s = seen[t];
        s.vd = preservedcache::find(vds, t, nullptr);
        // The target keeps its default readings, neither blocked nor offline: the second pass
        // discards its cache but has no drive to delete.
        if (s.vd == nullptr) continue;
        s.vd->getState(&s.state);
        s.vd->getCurrentAccessPolicy(&s.access);
        s.vd->getParam18(&s.cacheOffline);

        // Both conditions are needed to lift the block. A drive with only one of them is left as
        // it is, yet blocked() still keeps it out of the second pass.
        if (s.access == kAccessBlocked && s.cacheOffline == 1) {
            const uint32_t status = s.vd->removeBlockedAccess(all);
            if (status != 0) {
                printMessage(msg::kVdSetFailed, "Remove Blocked access ", adapter, static_cast<int>(t));
                return status;
            }
            if (all) printMessage(msg::kAdapterText, adapter, "Remove Blocked access is Success");
            else
                printMessage(msg::kVdSetSuccess, "Remove Blocked access ", adapter, static_cast<int>(t),
                             static_cast<int>(t));
        }
        if (s.state == kStateOffline && force == 0) {
            if (!s.blocked())
                printMessage(
                    msg::kLiteral,
                    "\n One or more virtual drives are Offline. In order to discard preserved cache use "
                    "-force option. This will discard the preserved cache & delete the offline virtual "
                    "drives.\n");
            return 0;
        }
    }

    for (uint32_t j = 0; j < entries; ++j) {
        const uint32_t t = targetOf(j);
        if (!preservedcache::has(mask, t)) {
            // With all drives asked for, the targets are just a number range, so gaps are passed
            // over silently.
            if (!all) printMessage(msg::kVdWithoutPreservedCache, static_cast<int>(t));
            continue;
        }
        const Seen& s = seen[t];
        if (s.blocked()) continue;
        uint32_t status = cp.adapter->discardPreservedCache(static_cast<uint8_t>(t));
        if (status != 0) {
            printMessage(msg::kPreservedCacheNotCleared, static_cast<int>(t));
            return status;
        }
        printMessage(msg::kPreservedCacheCleared, static_cast<int>(t));
        // The drive is deleted only after its cache is gone; a failed discard has already returned
        // and leaves the drive in place.
        if (s.vd == nullptr || s.state != kStateOffline) continue;
        auto* id = dynamic_cast<VdId*>(s.vd->getId());
        status = id != nullptr ? cp.manager->deleteVirtualDisk(id, s.vd->isSsdCacheVd() ? 1 : 0, 0) : kFailed;
        if (status != 0) {
            printMessage(msg::kLiteral, "Deletion of offline virtual drive failed. \n");
            return status;
        }
    }
    return 0;
}
