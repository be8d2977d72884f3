/*
 * Refreshes the RAID model, walks its disk groups and the arrays under each, and prints the free
 * segments with their usable sizes. A failed refresh, group list or array list ends run with a
 * non-zero result, while a span whose free-space list cannot be read is shown with 0 segments and
 * the walk goes on. Sizes are summed as counts of 512-byte blocks, and SizeText turns such a count
 * into readable text.
 */
#include "CpMgmt/CmdPro/Configuration/FreeSpaceInfoCp.h"

#include "core/ArrayList.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "core/messages/CfgDisplayMessages.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/DiskGroup.h"
#include "raid/RaidManager.h"

namespace {

// The size text of a count of 512-byte blocks: its kilobytes, in units.
struct SizeText {
    // Two 512-byte blocks make one kilobyte, so the shift halves the count: 2048 blocks are passed
    // on as 1024. An odd last block is dropped.
    explicit SizeText(uint64_t blocks) { formatSize(blocks >> 1, text); }
    char text[32] = {};
};

// One span: its free segments, each with the capacity a new virtual drive
// would have there, and their total.
void showSpan(Array* array, uint8_t s) {
    ArrayList<ArraySpaceInfo*>* segments = nullptr;
    if (array->getFreeSpaceList(&segments) != 0 || segments == nullptr) {
        printMessage(msg::kFreeSpaceSpan, static_cast<int>(s), 0);
        return;
    }
    printMessage(msg::kFreeSpaceSpan, static_cast<int>(s), static_cast<int>(segments->getCount()));
    // The size rule belongs to ArrayHmg. For another kind of array the cast gives null, so the
    // segment count is still printed but the total stays 0.
    auto* sized = dynamic_cast<ArrayHmg*>(array);
    uint64_t total = 0;
    for (uint8_t k = 0; k < segments->getCount(); ++k) {
        uint64_t size = 0;
        // A segment at a level that has no size rule is left out, of the
        // lines and of the total.
        if (sized == nullptr || sized->getUsableSize(segments->get(k), &size) != 0) continue;
        printMessage(msg::kFreeSpaceSlot, static_cast<int>(k));
        printMessage(msg::kFreeSpaceSize, size);
        printMessage(msg::kFreeSpaceSizeText, SizeText(size).text);
        total += size;
    }
    printMessage(msg::kFreeSpaceTotal, static_cast<int>(s), total);
    printMessage(msg::kFreeSpaceTotalText, SizeText(total).text);
    // The list and its segments are released here, after the last use of segments->get(k).
    deleteListAndMembers(segments);
}

}  // namespace

uint32_t FreeSpaceInfoCp::run(const CpContext& cp, FreeSpaceInfoParsedObject&) {
    const uint32_t refreshed = cp.manager->refresh();
    if (refreshed != 0) {
        printMessage(msg::kRmInitFailed, cp.adapterNumber);
        return refreshed;
    }
    ArrayList<DiskGroup*>* groups = nullptr;
    const uint32_t status = cp.manager->getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        printMessage(msg::kNoDiskGroupList);
        // A null list with status 0 still has to end as a failure, so kFailed stands in for the
        // missing code.
        return status != 0 ? status : kFailed;
    }
    printMessage(msg::kDiskGroupCount, static_cast<int>(groups->getCount()));
    for (uint8_t d = 0; d < groups->getCount(); ++d) {
        ArrayList<Array*>* arrays = nullptr;
        if (groups->get(d) == nullptr || groups->get(d)->getArrayList(&arrays) != 0 || arrays == nullptr) {
            printMessage(msg::kFailedToGet, "Array list");
            return kFailed;
        }
        printMessage(msg::kFreeSpaceGroup, static_cast<int>(d), static_cast<int>(arrays->getCount()));
        for (uint8_t s = 0; s < arrays->getCount(); ++s) {
            if (arrays->get(s) == nullptr) {
                printMessage(msg::kFailedToGet, "Array");
                return kFailed;
            }
            showSpan(arrays->get(s), s);
        }
    }
    return 0;
}
