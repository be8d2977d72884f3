/*
 * Works out two growth figures for each array of a virtual drive that may expand: the usable size
 * of the array's last free-space entry, and the gain if the array were extended to its smallest
 * drive. run uses the same open, walkDrives and walkArrays as the expansion command; reportArray
 * prints the results and leaves the second figure to growthWithinDisks.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionInfoCp.h"

#include <memory>

#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionWalk.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/VdReshapeMessages.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/VirtualDisk.h"

namespace {

using ldexpansion::endWith;
using ldexpansion::goOn;
using ldexpansion::Step;

// What the drive's level holds of `perDrive` blocks on each of `drives`.
bool capacityAt(uint8_t level, uint64_t perDrive, uint8_t drives, uint64_t* out) {
    // Parity takes one drive's share at level 5 and two at level 6, and mirroring halves the
    // total. Four drives of 1000 blocks give 4000, 2000, 3000 and 2000 at levels 0, 1, 5 and 6.
    // The drive-count tests keep the subtraction from going below zero; other levels leave *out
    // unset.
    switch (level) {
        case 0: *out = perDrive * drives; return true;
        case 1: *out = perDrive * drives / 2; return true;
        case 5: *out = drives >= 1 ? perDrive * (drives - 1u) : 0; return true;
        case 6: *out = drives >= 2 ? perDrive * (drives - 2u) : 0; return true;
        default: return false;
    }
}

// How much the drive would gain if the array grew to its smallest drive.
Step growthWithinDisks(VirtualDisk* vd, Array* array, uint64_t* growth) {
    uint64_t size = 0;
    uint64_t smallest = 0;
    if (array->getSize(&size) != 0 || array->getMinPdCoercedSize(&smallest) != 0) return endWith(kFailed);
    *growth = 0;
    // Equal sizes also leave here, with a growth of 0 and no queries on the virtual drive.
    if (size >= smallest) return goOn();
    uint8_t level = 0;
    uint8_t drives = 0;
    uint64_t vdSize = 0;
    if (const uint32_t status = vd->getRaidLevel(&level); status != 0) return endWith(status);
    if (const uint32_t status = vd->getNumberOfDrives(&drives); status != 0) return endWith(status);
    if (const uint32_t status = vd->getSize(&vdSize); status != 0) return endWith(status);
    uint64_t capacity = 0;
    // For level 5 over four drives with a smallest size of 1000 blocks the capacity is 3000, so a
    // virtual drive of 2400 gains 600. A level that capacityAt does not know ends the walk.
    if (!capacityAt(level, smallest, drives, &capacity)) return endWith(kFailed);
    // A drive that spans several arrays is larger than one array's share:
    // it gains nothing that this array alone could show.
    *growth = capacity > vdSize ? capacity - vdSize : 0;
    return goOn();
}

Step reportArray(VirtualDisk* vd, Array* array, uint8_t number, uint16_t target) {
    ArrayList<ArraySpaceInfo*>* freeList = nullptr;
    const uint32_t status = array->getFreeSpaceList(&freeList);
    if (status == Array::kNoFreeSpace) {
        printMessage(msg::kExpansionNotPossible, static_cast<int>(number), static_cast<int>(target));
        return goOn();
    }
    if (status != 0) return goOn(status);
    // Owns the list from here on, so the early returns below free it together with its members.
    std::unique_ptr<ArrayList<ArraySpaceInfo*>, void (*)(ArrayList<ArraySpaceInfo*>*)> owned(
        freeList, [](ArrayList<ArraySpaceInfo*>* l) { deleteListAndMembers(l); });
    printMessage(msg::kExpansionPossible, static_cast<int>(number), static_cast<int>(target));
    ArraySpaceInfo* last = freeList->getCount() != 0 ? freeList->get(freeList->getCount() - 1) : nullptr;
    if (last == nullptr) return endWith(kFailed);
    auto* homogeneous = dynamic_cast<ArrayHmg*>(array);
    uint64_t usable = 0;
    // An array that is not an ArrayHmg cannot be asked for a usable size and is passed over with
    // kFailed.
    const uint32_t usableStatus =
        homogeneous != nullptr ? homogeneous->getUsableSize(last, &usable) : kFailed;
    if (usableStatus != 0) return goOn(usableStatus);
    char text[32];
    printMessage(msg::kGrowWithinArray, ldexpansion::sizeText(usable, text));
    // The entry in last belongs to the list, so the release waits until getUsableSize has used it.
    owned.reset();
    uint64_t growth = 0;
    if (const Step step = growthWithinDisks(vd, array, &growth); step.end) return step;
    printMessage(msg::kGrowWithinDisks, ldexpansion::sizeText(growth, text));
    return goOn();
}

}  // namespace

uint32_t LdExpansionInfoCp::run(const CpContext& cp, LdExpansionInfoParsedObject& record) {
    uint8_t vdCount = 0;
    uint32_t result = 0;
    // Passes 0 where the expansion command passes kFailed, and no extra check: a controller that
    // cannot expand is no failure for a query.
    if (!ldexpansion::open(cp, record, 0, nullptr, &vdCount, &result)) return result;
    return ldexpansion::walkDrives(cp, record, vdCount, [](VirtualDisk* vd, uint8_t number, uint16_t target) {
        // An unanswered query counts as "not allowed".
        uint8_t allowed = 0;
        if (vd->getExpansionAllowed(&allowed) != 0) allowed = 0;
        if (allowed == 0) {
            printMessage(msg::kExpansionNotPossible, static_cast<int>(number), static_cast<int>(target));
            return goOn();
        }
        return ldexpansion::walkArrays(vd,
                                       [&](Array* array) { return reportArray(vd, array, number, target); });
    });
}
