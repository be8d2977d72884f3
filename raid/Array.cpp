/*
 * Keeps one array's member drives, virtual drives and dedicated spares in lists that stay null
 * until something is added, next to a data record that supplies size and reference. Queries that
 * rely on the record first pass it through one check and give up when it is missing. The space map
 * sorts the virtual drives by start block and walks the array from block 0, so that each gap
 * becomes a segment without a virtual drive. The free-space query filters that map, and ArrayHmg
 * turns a segment's blocks per drive into usable capacity. Segment lists belong to the caller,
 * while the member lists handed out stay the array's own.
 */
#include "raid/Array.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kListCapacity = 4;
// A secondary level of 3: the drive spans arrays.
constexpr uint8_t kSpannedSecondaryLevel = 3;

// Creates the list on first use. If the add then fails, the new list stays behind empty, so a
// non-null list does not prove that it has an entry.
template <class T>
uint32_t append(ArrayList<T>*& list, T value) {
    if (list == nullptr) list = vxNew<ArrayList<T>>(kListCapacity);
    return list != nullptr && list->add(value) ? 0 : kFailed;
}

// A null list counts as empty, so loops and totals work before the first add.
template <class T>
uint8_t countOf(const ArrayList<T>* list) {
    return list != nullptr ? list->getCount() : 0;
}

// The answer is not used (no controller reports the capability), but a
// controller that cannot be asked fails the computation.
uint32_t askSrl3Supported(Controller* controller) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    uint8_t supported = 0;
    return adapter->getSrl3Supported(&supported);
}

// The blocks a virtual drive takes on each member drive of one of its
// arrays. Divisors that no firmware reports (no span, no drive, too few
// drives for the parity) are refused instead of divided by.
uint32_t extentOf(VirtualDisk* vd, Controller* controller, uint64_t* out) {
    uint64_t size = 0;
    uint8_t level = 0;
    uint8_t depth = 0;
    if (vd->getSize(&size) != 0 || vd->getRaidLevel(&level) != 0 || vd->getSpanDepth(&depth) != 0)
        return kFailed;
    const uint32_t status = askSrl3Supported(controller);
    if (status != 0) return status;
    uint8_t drives = 0;
    if (depth == 0 || vd->getNumberOfDrives(&drives) != 0) return kFailed;
    // Integer division drops any remainder. With 1200 blocks in 2 spans a span holds 600; over 4
    // drives that makes 150 per drive at level 0, 300 at level 1, 200 at level 5 and 300 at level
    // 6.
    const uint64_t perSpan = size / depth;
    switch (level) {
        case 0:
            if (drives == 0) return kFailed;
            *out = perSpan / drives;
            return 0;
        case 1:
            if (drives == 0) return kFailed;
            *out = perSpan * 2 / drives;
            return 0;
        case 5:
            if (drives <= 1) return kFailed;
            *out = perSpan / (drives - 1u);
            return 0;
        case 6:
            if (drives <= 2) return kFailed;
            *out = perSpan / (drives - 2u);
            return 0;
        default: return kFailed;
    }
}

// A virtual drive with its start block, read once so that sorting needs no further calls that can
// fail.
struct Placed {
    uint64_t start;
    VirtualDisk* vd;
};

}  // namespace

// The member drives outlive the configuration (the drive cache owns them):
// a drive that still names this array forgets it, one that a newer
// configuration already relinked keeps its new array.
Array::~Array() {
    // The spares and drives are reached through the lists, so every link back to this array must
    // be cut before the lists are deleted.
    for (uint8_t i = 0; i < countOf(dedicatedSpares_); ++i) dedicatedSpares_->get(i)->removeArray(this);
    for (uint8_t i = 0; i < countOf(pdList_); ++i) {
        PhysicalDevice* pd = pdList_->get(i);
        Array* recorded = nullptr;
        if (pd != nullptr && pd->getArray(&recorded) == 0 && recorded == this) pd->setArray(nullptr);
    }
    delete pdList_;
    delete vdList_;
    delete dedicatedSpares_;
}

string Array::toString() {
    char line[64];
    string text = arrayData_->toString();
    std::snprintf(line, sizeof line, "Number of PDs: %d\n", countOf(pdList_));
    text += line;
    std::snprintf(line, sizeof line, "Number of VDs: %d\n", countOf(vdList_));
    text += line;
    std::snprintf(line, sizeof line, "Number of dedicated Hotspares: %d\n", countOf(dedicatedSpares_));
    text += line;
    return text;
}

// The flag starts at 1, so a query that succeeds without writing it still counts as missing. A
// failed query returns its own status, a missing record kFailed.
uint32_t Array::checkRecord() {
    uint8_t missing = 1;
    const uint32_t status = arrayData_->isMissing(&missing);
    if (status != 0) return status;
    return missing != 0 ? kFailed : 0;
}

// Hands out the array's own list, not a copy: the caller must not delete it, and it ends with the
// array.
uint32_t Array::getPdList(ArrayList<PhysicalDevice*>** out) {
    const uint32_t status = checkRecord();
    if (status != 0) return status;
    if (pdList_ == nullptr) return kFailed;
    *out = pdList_;
    return 0;
}

// Unlike getPdList, this answers without checking the record.
uint32_t Array::getVdList(ArrayList<VirtualDisk*>** out) {
    if (vdList_ == nullptr) return kFailed;
    *out = vdList_;
    return 0;
}

uint32_t Array::getDiskGroup(DiskGroup** out) {
    if (diskGroup_ == nullptr) return kFailed;
    *out = diskGroup_;
    return 0;
}

// Succeeds even when no spare was ever added; the list is then null, so callers must test the
// pointer as well as the status.
uint32_t Array::getDedicatedSpareList(ArrayList<Spare*>** out) {
    *out = dedicatedSpares_;
    return 0;
}

uint32_t Array::getSize(uint64_t* out) {
    const uint32_t status = checkRecord();
    return status != 0 ? status : arrayData_->getSize(out);
}

uint32_t Array::getArrayRef(uint16_t* out) {
    const uint32_t status = checkRecord();
    return status != 0 ? status : arrayData_->getArrayRef(out);
}

uint32_t Array::getMaxVdsPerArray(uint8_t* out) {
    const uint32_t status = checkRecord();
    return status != 0 ? status : arrayData_->getMaxVdsPerArray(out);
}

// Drives that are not present are skipped. If none is left the answer is 0 with a success status,
// which resizeToSmallestPd has to catch. One unreadable size fails the whole query and leaves the
// output unwritten.
uint32_t Array::getMinPdCoercedSize(uint64_t* out) {
    const uint32_t status = checkRecord();
    if (status != 0) return status;
    uint64_t smallest = 0;
    bool found = false;
    for (uint8_t i = 0; i < countOf(pdList_); ++i) {
        PhysicalDevice* pd = pdList_->get(i);
        uint8_t notPresent = 1;
        pd->isNotPresent(&notPresent);
        if (notPresent != 0) continue;
        uint64_t size = 0;
        const uint32_t sizeStatus = pd->getCoercedSize(&size);
        if (sizeStatus != 0) return sizeStatus;
        // The first size is taken as it is, since a minimum against the initial 0 would stay 0.
        // Sizes 500, 400 and 450 give 500, 400, 400.
        smallest = found ? std::min(smallest, size) : size;
        found = true;
    }
    *out = smallest;
    return 0;
}

uint32_t Array::resizeToSmallestPd() {
    uint64_t smallest = 0;
    const uint32_t status = getMinPdCoercedSize(&smallest);
    if (status != 0) return status;
    // Zero here usually means that no member is present; the recorded size is then left alone.
    if (smallest == 0) return kFailed;
    return arrayData_->setSize(&smallest);
}

// Stops at the first present drive whose flag is exactly 1. A flag that cannot be read before that
// ends the search with its status, so 0 means every present drive was asked.
uint32_t Array::hasForeignPd(uint8_t* out) {
    const uint32_t status = checkRecord();
    if (status != 0) return status;
    for (uint8_t i = 0; i < countOf(pdList_); ++i) {
        PhysicalDevice* pd = pdList_->get(i);
        uint8_t notPresent = 1;
        pd->isNotPresent(&notPresent);
        if (notPresent != 0) continue;
        uint8_t foreign = 0;
        const uint32_t flagStatus = pd->getForeignFlag(&foreign);
        if (flagStatus != 0) return flagStatus;
        if (foreign == 1) {
            *out = 1;
            return 0;
        }
    }
    *out = 0;
    return 0;
}

// Maps the array in block order. With 1000 blocks and one virtual drive at 100 that takes 300 per
// drive, the segments are 0 to 100 free, 100 to 400 used and 400 to 1000 free. An empty list of
// virtual drives gives one free segment, a null list kFailed. On success the caller owns the list
// and its segments.
uint32_t Array::getSpaceList(ArrayList<ArraySpaceInfo*>** out) {
    uint32_t status = checkRecord();
    if (status != 0) return status;
    if (vdList_ == nullptr) return kFailed;
    const uint8_t count = vdList_->getCount();
    std::vector<Placed> placed;
    placed.reserve(count);
    bool unreadableStart = false;
    for (uint8_t i = 0; i < count; ++i) {
        VirtualDisk* vd = vdList_->get(i);
        uint8_t secondary = 0;
        if (vd->getSecondaryRaidLevel(&secondary) != 0) return kFailed;
        uint64_t start = 0;
        if (vd->getFirstSpanStartBlock(&start) != 0) unreadableStart = true;
        placed.push_back({start, vd});
        if (count == 1 && secondary == kSpannedSecondaryLevel) {
            // A drive spanning arrays alone on this one: the whole drive, from its start.
            uint64_t size = 0;
            if (unreadableStart || vd->getSize(&size) != 0) return kFailed;
            auto* only = vxNew<ArrayList<ArraySpaceInfo*>>(1);
            auto* segment = vxNew<ArraySpaceInfo>(start, size, vd);
            // The add is tried only when both allocations worked. After a failure the segment is
            // in no list, so each is deleted separately; deleting null does nothing.
            if (only == nullptr || segment == nullptr || !only->add(segment)) {
                delete segment;
                delete only;
                return kFailed;
            }
            *out = only;
            return 0;
        }
    }
    // The walk below only moves forward and needs ascending starts. Virtual drives with equal
    // starts keep their list order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.start < b.start; });

    uint64_t arraySize = 0;
    status = arrayData_->getSize(&arraySize);
    if (status != 0) return status;
    // An unreadable start was only noted in the loop, so a failed size read above returns its own
    // status first. Without every start the order cannot be trusted, and no partial map is given.
    if (unreadableStart) return kFailed;
    auto* segments = vxNew<ArrayList<ArraySpaceInfo*>>(kListCapacity);
    if (segments == nullptr) return kFailed;
    // A segment belongs to the list only once its add succeeds; until then it is deleted here.
    auto add = [segments](uint64_t start, uint64_t blocks, VirtualDisk* vd) {
        auto* segment = vxNew<ArraySpaceInfo>(start, blocks, vd);
        if (segment != nullptr && segments->add(segment)) return true;
        delete segment;
        return false;
    };
    uint64_t position = 0;
    for (const Placed& p : placed) {
        if (position < p.start) {
            if (!add(position, p.start - position, nullptr)) {
                status = kFailed;
                break;
            }
            position = p.start;
        }
        uint64_t extent = 0;
        status = extentOf(p.vd, getController(), &extent);
        if (status != 0) break;
        if (!add(position, extent, p.vd)) {
            status = kFailed;
            break;
        }
        position += extent;
    }
    // Whatever lies behind the last virtual drive is free. An array filled exactly to its end gets
    // no empty segment.
    if (status == 0 && position < arraySize && !add(position, arraySize - position, nullptr))
        status = kFailed;
    // Every failure in the walk ends here, so that a half-built map is freed together with its
    // segments.
    if (status != 0) {
        deleteListAndMembers(segments);
        return status;
    }
    *out = segments;
    return 0;
}

// Takes the full map apart: segments without a virtual drive move to the new list, the others are
// deleted. A full array answers kNoFreeSpace instead of an empty list, so callers can tell it from
// a failure.
uint32_t Array::getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out) {
    uint32_t status = checkRecord();
    if (status != 0) return status;
    ArrayList<ArraySpaceInfo*>* all = nullptr;
    status = getSpaceList(&all);
    if (status != 0) return status;
    auto* free = vxNew<ArrayList<ArraySpaceInfo*>>(kListCapacity);
    if (free == nullptr) {
        deleteListAndMembers(all);
        return kFailed;
    }
    for (uint8_t i = 0; i < all->getCount(); ++i) {
        ArraySpaceInfo* segment = all->get(i);
        if (segment->getVd() == nullptr && free->add(segment)) continue;
        delete segment;
    }
    // Only the list itself goes: its segments were moved or deleted in the loop.
    delete all;
    if (free->getCount() == 0) {
        delete free;
        return kNoFreeSpace;
    }
    *out = free;
    return 0;
}

// Adds the drive to the list only. The drive's own link to its array, which the destructor
// compares, is not set here.
uint32_t Array::addPd(PhysicalDevice* pd) { return append(pdList_, pd); }

uint32_t Array::addVd(VirtualDisk* vd) { return append(vdList_, vd); }

uint32_t Array::addDedicatedSpare(Spare* spare) { return append(dedicatedSpares_, spare); }

// Data of another type, or null, gives null instead of an array.
RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller) {
    auto* arrayData = dynamic_cast<ArrayData*>(data);
    return arrayData != nullptr ? vxNew<ArrayHmg>(arrayData, controller) : nullptr;
}

// The first virtual drive's level stands for the whole array. Without a virtual drive there is no
// level to judge by, hence kFailed instead of 0.
uint32_t ArrayHmg::isRedundant(uint8_t* out) {
    if (countOf(vdList()) == 0) return kFailed;
    uint8_t level = 0;
    const uint32_t status = vdList()->get(0)->getRaidLevel(&level);
    if (status != 0) return status;
    *out = level == 1 || level == 5 || level == 6 ? 1 : 0;
    return 0;
}

// Works the other way round from extentOf: 300 blocks on each of 4 drives give 1200 at level 0,
// 600 at level 1, 900 at level 5 and 600 at level 6. The drive count is the whole member list,
// including drives that are not present.
uint32_t ArrayHmg::getUsableSize(const ArraySpaceInfo* segment, uint64_t* out) {
    uint32_t status = checkRecord();
    if (status != 0) return status;
    if (segment == nullptr || countOf(vdList()) == 0) return kFailed;
    uint8_t level = 0;
    if (vdList()->get(0)->getRaidLevel(&level) != 0) return kFailed;
    const uint64_t drives = countOf(pdList());
    const uint64_t blocks = segment->getBlockCount();
    if (drives == 0) return kFailed;
    switch (level) {
        case 0: *out = blocks * drives; return 0;
        // Multiplying before halving keeps odd drive counts exact: 100 blocks on 3 drives give
        // 150, where halving the count first would give 100.
        case 1: *out = blocks * drives / 2; return 0;
        case 5:
            if (drives <= 1) return kFailed;
            *out = blocks * (drives - 1);
            return 0;
        case 6:
            if (drives <= 2) return kFailed;
            *out = blocks * (drives - 2);
            return 0;
        default: return kFailed;
    }
}
