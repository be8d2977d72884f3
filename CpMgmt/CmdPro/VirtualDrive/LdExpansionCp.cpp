/*
 * Grows virtual drives through the shared walks of ldexpansion: open does the common checks,
 * walkDrives visits the selected drives and walkArrays the arrays under each, with expandArray
 * working on one array. The callbacks answer with a Step, built by endWith to stop the walk with a
 * status or by goOn to let it continue.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionCp.h"

#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionWalk.h"
#include "core/MessageIds.h"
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

constexpr uint8_t kMaxPercent = 100;
constexpr int8_t kGrowInPlace = 0;  // the reconstruction's operation: no drives added or removed

Step expandArray(const CpContext& cp, LdExpansionParsedObject& record, VirtualDisk* vd, Array* array,
                 uint8_t number) {
    // Must precede the free-space query, so that space won by the resize is counted in it. A
    // failed resize ends the walk before this array is reconstructed.
    if (record.getDontExpandArray() == 0) {
        if (const uint32_t status = array->resizeToSmallestPd(); status != 0) return endWith(status);
    }
    ArrayList<ArraySpaceInfo*>* freeList = nullptr;
    const uint32_t status = array->getFreeSpaceList(&freeList);
    if (status == Array::kNoFreeSpace) {
        printMessage(msg::kExpansionNoSpace, static_cast<int>(number), cp.adapterNumber);
        return goOn();
    }
    if (status != 0) return goOn(status);
    // Only the query's status was of interest; the list and its members are freed here, ahead of
    // the later exits.
    deleteListAndMembers(freeList);
    uint8_t level = 0;
    if (const uint32_t levelStatus = vd->getRaidLevel(&level); levelStatus != 0) return endWith(levelStatus);
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (const uint32_t pdStatus = array->getPdList(&drives); pdStatus != 0 || drives == nullptr) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "to get PD list");
        return endWith(pdStatus != 0 ? pdStatus : kFailed);
    }
    // Passing the current level and the array's current drives leaves both unchanged, so only the
    // size grows. A failure lets the walk go on and carries its status along.
    const uint32_t grown = vd->reconstruct(level, kGrowInPlace, drives, record.getExpansionPercent());
    if (grown != 0) {
        printMessage(msg::kExpansionFailed, static_cast<int>(number), cp.adapterNumber);
        return goOn(grown);
    }
    printMessage(msg::kExpansionDone, static_cast<int>(number), cp.adapterNumber);
    return goOn();
}

}  // namespace

uint32_t LdExpansionCp::run(const CpContext& cp, LdExpansionParsedObject& record) {
    uint8_t vdCount = 0;
    uint32_t result = 0;
    // Handed to open as an extra check: 100 is accepted, 101 prints the message and yields
    // kFailed.
    const auto checkPercent = [&record]() -> uint32_t {
        if (record.getExpansionPercent() <= kMaxPercent) return 0;
        printMessage(msg::kLiteral, "Invalid input, Percentage of expansion cannot be more than 100 \n");
        return kFailed;
    };
    // Nothing is grown when the controller cannot: that is no success.
    if (!ldexpansion::open(cp, record, kFailed, checkPercent, &vdCount, &result)) return result;
    return ldexpansion::walkDrives(cp, record, vdCount, [&](VirtualDisk* vd, uint8_t number, uint16_t) {
        uint8_t allowed = 0;
        // An unanswered query ends the walk, while a plain no is reported and the next drive
        // follows.
        if (const uint32_t status = vd->getExpansionAllowed(&allowed); status != 0) return endWith(status);
        if (allowed == 0) {
            printMessage(msg::kExpansionNotAllowed, static_cast<int>(number), cp.adapterNumber);
            return goOn();
        }
        return ldexpansion::walkArrays(
            vd, [&](Array* array) { return expandArray(cp, record, vd, array, number); });
    });
}
