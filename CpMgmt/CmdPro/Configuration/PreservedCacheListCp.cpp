/*
 * Prints one line for each set bit of the preserved-cache mask, in ascending target id. Each id is
 * matched against the manager's drive list, and one without a drive there is still listed.
 */
#include "CpMgmt/CmdPro/Configuration/PreservedCacheListCp.h"

#include <cinttypes>
#include <cstdio>

#include "CpMgmt/CmdPro/Configuration/PreservedCacheList.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdPropMessages.h"
#include "core/messages/SsdCacheMessages.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

uint32_t PreservedCacheListCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    // A mask that cannot be read arrives as 0 too, so it gives the same message and result as no
    // preserved cache.
    const uint64_t mask = preservedcache::readMask(cp.adapter);
    if (mask == 0) {
        printMessage(msg::kNoPreservedCache, cp.adapterNumber);
        return 0;
    }
    printMessage(msg::kAdapterHeader, cp.adapterNumber);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (cp.manager->getVdList(&vds) != 0 || vds == nullptr) return kFailed;
    for (uint32_t t = 0; t < preservedcache::kMaskBits; ++t) {
        if (!preservedcache::has(mask, t)) continue;
        uint8_t place = 0;
        VirtualDisk* vd = preservedcache::find(vds, t, &place);
        if (vd == nullptr) {
            printMessage(msg::kPreservedCacheTarget, static_cast<int>(t), "Missing");
            continue;
        }
        const char* name = nullptr;
        vd->getName(&name);
        uint64_t blocks = 0;
        vd->getSize(&blocks);
        char text[64];
        // The size comes in blocks of 512 bytes, so a shift by 11 gives MB: 4096 blocks print as
        // 2MB. The comma follows only a name that is not empty, and snprintf cuts a long one to
        // fit.
        std::snprintf(text, sizeof text, "%s%sSize:%" PRIu64 "MB, Offline ", name != nullptr ? name : "",
                      name != nullptr && name[0] != '\0' ? ", " : "", blocks >> 11);
        printMessage(msg::kVdTargetState, static_cast<int>(place), static_cast<int>(t), text);
    }
    return 0;
}
