/*
 * Plans a virtual drive in the free space of an existing disk group: it lists the segments worth
 * offering, derives the level from a drive already there, and sizes and checks the plan.
 * getPossibleRaidLevels also stores the level it finds, and the sizing methods refuse to work
 * without one. validate goes through getMaxSize and computeSize, and computeSize falls back on
 * sizeForRequest when the wanted size is not the maximum. Sizes are worked out per array and then
 * added up over the group.
 */
#include "raid/UnConfiguredVd.h"

#include <algorithm>

#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/VirtualDisk.h"

namespace {

// Success guarantees at least one entry, which lets callers take entry 0 and divide by the count
// without checking. The entry itself may still be null.
uint32_t arraysOf(DiskGroup* diskGroup, ArrayList<Array*>** out) {
    if (diskGroup == nullptr) return kFailed;
    const uint32_t status = diskGroup->getArrayList(out);
    if (status != 0) return status;
    return *out != nullptr && (*out)->getCount() != 0 ? 0 : kFailed;
}

// An array without a drive list counts as 0 drives rather than as a failure.
uint32_t driveCountOf(Array* array, uint64_t* out) {
    if (array == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    const uint32_t status = array->getPdList(&pds);
    if (status != 0) return status;
    *out = pds != nullptr ? pds->getCount() : 0;
    return 0;
}

}  // namespace

uint32_t UnCfgdVdOnFreeSpOnPd::getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out) {
    if (out == nullptr) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = arraysOf(diskGroup_, &arrays);
    if (status != 0) return status;
    auto* first = dynamic_cast<ArrayHmg*>(arrays->get(0));
    if (first == nullptr) return kFailed;
    ArrayList<ArraySpaceInfo*>* segments = nullptr;
    status = first->getFreeSpaceList(&segments);
    if (status != 0) return status;
    if (segments == nullptr) return kFailed;

    auto* offered = vxNew<ArrayList<ArraySpaceInfo*>>(segments->getCount());
    if (offered == nullptr) {
        // The fetched list and its segments belong to this method from here on, so the early exit
        // has to free both.
        deleteListAndMembers(segments);
        return kFailed;
    }
    // A segment whose usable size cannot be told is not offered either.
    for (uint8_t i = 0; i < segments->getCount(); ++i) {
        ArraySpaceInfo* segment = segments->get(i);
        uint64_t usable = 0;
        // The order of the tests matters: add runs last, so only a segment that is large enough
        // enters the list, and one that could not be added falls through to the delete below.
        if (first->getUsableSize(segment, &usable) == 0 && usable >= kMinVdSize && offered->add(segment))
            continue;
        delete segment;
    }
    // Only the container goes; the segments that were kept live on in the offered list, which
    // passes to the caller.
    delete segments;
    *out = offered;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::setFreeSpace(ArraySpaceInfo* segment) {
    if (segment == nullptr) return kFailed;
    freeSpace_ = segment;
    return 0;
}

// The level of the group's first virtual drive: a drive over several arrays
// is the spanned form of its level.
uint32_t UnCfgdVdOnFreeSpOnPd::getPossibleRaidLevels(ArrayList<unsigned char>** out) {
    if (out == nullptr) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = arraysOf(diskGroup_, &arrays);
    if (status != 0) return status;
    Array* first = arrays->get(0);
    if (first == nullptr || !first->isHomogeneous()) return kFailed;
    ArrayList<VirtualDisk*>* vds = nullptr;
    status = first->getVdList(&vds);
    if (status != 0) return status;
    if (vds == nullptr || vds->getCount() == 0 || vds->get(0) == nullptr) return kFailed;
    uint8_t level = 0;
    uint8_t depth = 0;
    if ((status = vds->get(0)->getRaidLevel(&level)) != 0 ||
        (status = vds->get(0)->getSpanDepth(&depth)) != 0)
        return status;
    uint8_t code = 0;
    switch (level) {
        case kRaid0: code = kRaid0; break;
        // The span depth picks the form: a RAID 5 drive of depth 1 gives kRaid5, one of depth 2
        // gives kRaid50. RAID 0 keeps its code at whatever depth.
        case kRaid1: code = depth == 1 ? kRaid1 : kRaid10; break;
        case kRaid5: code = depth == 1 ? kRaid5 : kRaid50; break;
        case kRaid6: code = depth == 1 ? kRaid6 : kRaid60; break;
        default: return kFailed;
    }
    auto* list = vxNew<ArrayList<unsigned char>>(1);
    if (list == nullptr || !list->add(code)) {
        delete list;
        return kFailed;
    }
    // The planner adopts the level only after the list is complete, so a failure leaves the
    // earlier level in place.
    raidLevel_ = code;
    *out = list;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::getMaxSize(uint64_t* out) {
    if (out == nullptr || freeSpace_ == nullptr || diskGroup_ == nullptr || raidLevel_ == kNoRaidLevel)
        return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = arraysOf(diskGroup_, &arrays);
    if (status != 0) return status;
    uint64_t drives = 0;
    // The first array's drive count stands for the whole group, and the result below is its
    // capacity times the number of arrays.
    status = driveCountOf(arrays->get(0), &drives);
    if (status != 0) return status;
    uint64_t mask = 0;
    getStripeMask(&mask);
    uint64_t perArray = 0;
    status = dataBlocks(raidLevel_, drives, freeSpace_->getBlockCount() & mask, false, &perArray);
    if (status != 0) return status;
    *out = arrays->getCount() * perArray;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::sizeForRequest(uint64_t* out) {
    if (raidLevel_ == kNoRaidLevel) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = arraysOf(diskGroup_, &arrays);
    if (status != 0) return status;
    // Sizes under the minimum are raised to it first. The division drops the remainder, so a
    // request of 1,000,001 blocks over 2 arrays, if above the minimum, asks 500,000 of each before
    // extentFor turns the share into an extent.
    const uint64_t share = std::max(size_, kMinVdSize) / arrays->getCount();
    uint64_t total = 0;
    for (uint8_t i = 0; i < arrays->getCount(); ++i) {
        uint64_t drives = 0;
        uint64_t extent = 0;
        status = driveCountOf(arrays->get(i), &drives);
        if (status != 0) return status;
        if (extentFor(share, drives, &extent) != 0) return kFailed;
        total += extent;
    }
    *out = total;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::computeSize(uint64_t* out) {
    if (out == nullptr || size_ == 0 || raidLevel_ == kNoRaidLevel) return kFailed;
    uint64_t maximum = 0;
    const uint32_t status = getMaxSize(&maximum);
    if (status != 0) return status;
    // The exact maximum is returned as it is, without passing through the per-array rounding,
    // which might not reproduce it.
    if (maximum == size_) {
        *out = size_;
        return 0;
    }
    return sizeForRequest(out);
}

// Unlike a drive on fresh drives, a spanned drive here needs span slicing
// whatever its size.
uint32_t UnCfgdVdOnFreeSpOnPd::validate(uint8_t* ok) {
    if (ok == nullptr) return kFailed;
    *ok = 0;
    if (size_ == 0) return kFailed;
    uint64_t maximum = 0;
    uint32_t status = getMaxSize(&maximum);
    if (status != 0) return status;
    if (size_ > maximum) return kFailed;
    uint64_t size = 0;
    status = computeSize(&size);
    if (status != 0) return status;
    // A size passes only if computeSize hands it back unchanged, so one that the per-array sizing
    // would alter is refused here instead of being adjusted.
    if (size != size_) return kFailed;
    Adapter* adapter = nullptr;
    status = getAdapter(&adapter);
    if (status != 0) return status;
    if (adapter->isSpannedRaidLevel(raidLevel_)) {
        uint8_t slicing = 0;
        status = adapter->getSpanSlicingSupported(&slicing);
        if (status != 0) return status;
        if (slicing == 0) return kFailed;
    }
    *ok = 1;
    return 0;
}
