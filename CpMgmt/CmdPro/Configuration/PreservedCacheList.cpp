/*
 * Turns the controller's 64-bit report of preserved cache into answers per target id. A caller
 * reads the mask once with readMask, walks the ids with has and matches each one to a configured
 * drive with find.
 */
#include "CpMgmt/CmdPro/Configuration/PreservedCacheList.h"

#include "raid/Adapter.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace preservedcache {

uint64_t readMask(Adapter* adp) {
    uint64_t mask = 0;
    if (adp == nullptr || adp->getPreservedCacheList(&mask) != 0) return 0;
    return mask;
}

// The range test comes first because shifting a 64-bit value by 64 or more is undefined. Mask 4
// with target 2 gives true.
bool has(uint64_t mask, uint32_t target) { return target < kMaskBits && (mask >> target & 1) != 0; }

// Null entries and entries whose id is no VdId are passed over; place is written only on a match.
VirtualDisk* find(ArrayList<VirtualDisk*>* vds, uint32_t target, uint8_t* place) {
    for (uint8_t k = 0; vds != nullptr && k < vds->getCount(); ++k) {
        VirtualDisk* vd = vds->get(k);
        auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id == nullptr || id->getTargetId() != target) continue;
        if (place != nullptr) *place = k;
        return vd;
    }
    return nullptr;
}

}  // namespace preservedcache
