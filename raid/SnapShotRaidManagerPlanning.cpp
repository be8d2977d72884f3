// The planning checks of the snapshot manager: whether a configuration or a
// virtual drive can be added, which drives may be configured, serve as
// spares or replace others, and which disk group a set of spans names.
#include <algorithm>
#include <vector>

#include "core/LastStatus.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/DiskGroup.h"
#include "raid/DriveMixRules.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmData.h"
#include "raid/SnapShotRaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

// Firmware statuses the checks answer with.
constexpr uint32_t kStatusBadArguments = 0x03;
// This one is taken from the RaidManager interface, so a caller can compare the result of
// isConfigPossible with the public name instead of a number private to these checks.
constexpr uint32_t kStatusNoDriveAvailable = RaidManager::kNoGoodDrive;
constexpr uint32_t kStatusNoSuchDevice = 0x0C;
constexpr uint32_t kStatusVdLimit = 0x1A;
constexpr uint32_t kStatusRebuilding = 0x1C;

// Firmware drive states.
constexpr uint16_t kStateUnconfiguredGood = 0x00;
constexpr uint16_t kStateHotSpare = 0x02;
constexpr uint16_t kStateRebuild = 0x14;

constexpr uint8_t kInterfaceSata = 3;
constexpr uint8_t kVdStateOptimal = 3;

// Which rule spans given for a disk group break.
constexpr uint32_t kSpansMixNewAndConfigured = 1;
// These codes share numbers with the firmware statuses above: 3 means spans of different sizes
// here and bad arguments there, 0x0C means differing free space here and no such device there. A
// code can be read only together with the method that returned it, and only findDiskGroupForSpans
// and its layout check return these.
constexpr uint32_t kSpanDriveUnreadable = 2;
constexpr uint32_t kSpansOfDifferentSizes = 3;
constexpr uint32_t kSpanIsNotTheArray = 5;
constexpr uint32_t kNoSpanList = 6;
constexpr uint32_t kEmptySpan = 7;
constexpr uint32_t kNoDiskGroup = 8;
constexpr uint32_t kLayoutUnreadable = 9;
constexpr uint32_t kLayoutDiffers = 10;
constexpr uint32_t kFreeSpaceUnreadable = 0x0B;
constexpr uint32_t kFreeSpaceDiffers = 0x0C;

using PdList = ArrayList<PhysicalDevice*>;
using SpaceList = ArrayList<ArraySpaceInfo*>;

// The drive's kind for the mixing rules; what cannot be read counts as
// neither SAS nor a hard disk.
int32_t kindOf(PhysicalDevice* pd) {
    // Both values are preset to 0xFF and the read statuses are dropped, so an unreadable drive
    // still gets a kind and the mixing rules decide about it.
    uint8_t interfaceType = 0xFF;
    uint8_t mediaType = 0xFF;
    pd->getInterfaceType(&interfaceType);
    pd->getMediaType(&mediaType);
    return DriveMixRules::driveKind(interfaceType, mediaType);
}

uint16_t fwStateOf(PhysicalDevice* pd) {
    uint16_t state = 0;
    pd->getFwState(&state);
    return state;
}

// A size that cannot be read counts as 0, which puts the drive at the front of the ascending order
// in getConfigurablePdList.
uint64_t coercedSizeOf(PhysicalDevice* pd) {
    uint64_t size = 0;
    pd->getCoercedSize(&size);
    return size;
}

// Where the drive sits, as one number (enclosure id, slot).
uint32_t placeOf(PhysicalDevice* pd) {
    uint16_t encl = 0xFFFF;
    uint8_t slot = 0xFF;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    // The slot fills the low 8 bits and the enclosure id the bits above, so two places are equal
    // only when both parts are. Enclosure 0x20 with slot 5 gives 0x2005.
    return static_cast<uint32_t>(encl) << 8 | slot;
}

bool isUnconfiguredGood(PhysicalDevice* pd) {
    uint8_t good = 0;
    // A failed read counts as not good. Callers that must tell a failure from a real no ask the
    // drive directly and look at the status, as isConfigPossible and canBeDedicatedSpare do.
    return pd->isUnconfiguredGood(&good) == 0 && good == 1;
}

// Whether a spare in `spares` has the drive with `deviceId`.
bool hasSpareDrive(ArrayList<Spare*>* spares, uint16_t deviceId) {
    // A null list ends the loop at once and means no spare found, so canReplaceDrive can pass a
    // list it failed to read. Entries that are null, have no drive or do not give their id are
    // passed over.
    for (uint8_t i = 0; spares != nullptr && i < spares->getCount(); ++i) {
        PhysicalDevice* pd = nullptr;
        uint16_t id = 0;
        if (spares->get(i) != nullptr && spares->get(i)->getPd(&pd) == 0 && pd != nullptr &&
            pd->getDeviceId(&id) == 0 && id == deviceId)
            return true;
    }
    return false;
}

// A no is a successful answer: the status stays 0 and only `out` carries the refusal. Statuses
// other than 0 are left for questions that could not be answered.
uint32_t answerNo(uint8_t* out) {
    *out = 0;
    return 0;
}

// Looks for each segment of `first` anywhere in `other`, so the order of the segments does not
// matter. It does not look the other way round: extra segments in `other` go unnoticed, which is
// why checkSpanLayout compares the counts before it calls this.
bool sameSegments(SpaceList* first, SpaceList* other) {
    for (uint8_t i = 0; i < first->getCount(); ++i) {
        bool found = false;
        for (uint8_t j = 0; !found && j < other->getCount(); ++j) found = *first->get(i) == *other->get(j);
        if (!found) return false;
    }
    return true;
}

}  // namespace

// Compares the virtual drive count with the adapter's maximum; reaching it is already the limit,
// so 16 drives of at most 16 set `atLimit` to 1 and 15 set it to 0. `atLimit` is written only when
// both reads succeed, and callers must check the status first.
uint32_t SnapShotRaidManager::checkVdLimit(uint8_t* atLimit) {
    uint8_t count = 0;
    uint32_t status = getVdCount(&count);
    if (status != 0) return status;
    Adapter* adapter = nullptr;
    status = getAdapter(&adapter);
    if (status != 0) return status;
    uint8_t max = 0;
    status = adapter->getMaxVdCount(&max);
    if (status != 0) return status;
    *atLimit = count >= max ? 1 : 0;
    return 0;
}

// The list is new and belongs to the caller, but its drives stay with the manager and must not be
// deleted with it. `out` is written only on success; when no drive passes the filters the answer
// is a status, not an empty list.
uint32_t SnapShotRaidManager::getConfigurablePdList(ArrayList<PhysicalDevice*>** out, bool sataOnly) {
    if (out == nullptr) return kFailed;
    PdList* unconfigured = nullptr;
    const uint32_t status = getUnconfiguredPdList(&unconfigured);
    if (status != 0) return status;

    // Each size is read once, then the drives are ordered by it; drives of
    // equal size keep their list order.
    struct Sized {
        uint64_t size;
        PhysicalDevice* pd;
    };
    std::vector<Sized> kept;
    for (uint8_t i = 0; i < unconfigured->getCount(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        // An empty entry fails the whole call, whereas a drive that is merely unsuitable is
        // skipped.
        if (pd == nullptr) return kFailed;
        if (!isUnconfiguredGood(pd)) continue;
        uint8_t interfaceType = 0;
        // With `sataOnly`, a drive whose interface cannot be read is left out as well, since it
        // cannot be shown to be SATA.
        if (sataOnly && (pd->getInterfaceType(&interfaceType) != 0 || interfaceType != kInterfaceSata))
            continue;
        kept.push_back({coercedSizeOf(pd), pd});
    }
    if (kept.empty()) return kStatusNoSuchDevice;
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Sized& a, const Sized& b) { return a.size < b.size; });

    // The narrowing cast loses nothing: the drives were gathered by a loop with an 8-bit index, so
    // there are at most 255 of them.
    auto* list = vxNew<PdList>(static_cast<uint8_t>(kept.size()));
    if (list == nullptr) return kFailed;
    for (const Sized& s : kept) list->add(s.pd);
    *out = list;
    return 0;
}

// The limit is checked first, then a good drive is looked for in the snapshot, and only when both
// hold is the firmware asked. Unlike isVdAddPossible, reaching the limit is reported by the return
// value alone and the last status is not set.
uint32_t SnapShotRaidManager::isConfigPossible(uint8_t* possible, uint8_t* nonPiDriveSeen) {
    if (possible == nullptr || nonPiDriveSeen == nullptr) return kFailed;
    *nonPiDriveSeen = 0;
    uint8_t atLimit = 0;
    uint32_t status = checkVdLimit(&atLimit);
    if (status != 0) return status;
    if (atLimit != 0) {
        *possible = 0;
        return kStatusVdLimit;
    }
    PdList* unconfigured = nullptr;
    status = getUnconfiguredPdList(&unconfigured);
    if (status != 0) return status;
    for (uint8_t i = 0; i < unconfigured->getCount(); ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        if (pd == nullptr) return kFailed;
        uint8_t good = 0;
        status = pd->isUnconfiguredGood(&good);
        if (status != 0) return status;
        // Preset to 0 with the read status ignored, so a drive that does not tell counts as not PI
        // capable.
        uint16_t piCapable = 0;
        pd->getPiCapable(&piCapable);
        if (piCapable == 0) *nonPiDriveSeen = 1;
        // The first good drive ends the walk and the firmware gives the final answer.
        // `nonPiDriveSeen` therefore speaks for the drives up to and including that one, whether
        // good or not, and not for those after it.
        if (good != 0) return rmData()->isConfigPossible(possible);
    }
    *possible = 0;
    return kStatusNoDriveAvailable;
}

// Every array of the disk group must pass: no member rebuilding, room for another virtual drive,
// and some free space. The first array that fails decides the status, and the firmware is asked
// only after all have passed.
uint32_t SnapShotRaidManager::isVdAddPossible(DiskGroup* diskGroup, uint8_t* possible) {
    if (diskGroup == nullptr || possible == nullptr) return kFailed;
    uint8_t atLimit = 0;
    uint32_t status = checkVdLimit(&atLimit);
    if (status != 0) return status;
    // The run reports the limit as the firmware would have.
    if (atLimit != 0) {
        setLastStatus(kFirmwareStatusBase | kStatusVdLimit);
        *possible = 0;
        return kStatusVdLimit;
    }
    ArrayList<Array*>* arrays = nullptr;
    status = diskGroup->getArrayList(&arrays);
    if (status != 0) return status;
    for (uint8_t i = 0; i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        if (array == nullptr) return kFailed;
        PdList* members = nullptr;
        if (array->getPdList(&members) == 0)
            for (uint8_t m = 0; m < members->getCount(); ++m)
                if (fwStateOf(members->get(m)) == kStateRebuild) return kStatusRebuilding;
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (array->getVdList(&vds) != 0 || vds == nullptr) {
            *possible = 0;
            return kStatusBadArguments;
        }
        uint8_t limit = 0;
        status = array->getMaxVdsPerArray(&limit);
        if (status != 0) return status;
        // The limit per array is separate from the controller's, which checkVdLimit has already
        // tested. An array holding 16 virtual drives with a limit of 16 refuses, even if the
        // controller could take more.
        if (vds->getCount() >= limit) {
            setLastStatus(kFirmwareStatusBase | kStatusVdLimit);
            *possible = 0;
            return kStatusVdLimit;
        }
        SpaceList* free = nullptr;
        status = array->getFreeSpaceList(&free);
        if (status != 0) return status;
        // The free space list is made for this call and has to be deleted here with its segments,
        // so the count is taken before the list goes.
        const bool none = free->getCount() == 0;
        deleteListAndMembers(free);
        if (none) return kStatusBadArguments;
    }
    return rmData()->isVdAddPossible(diskGroup, possible);
}

// The drive's own status is passed on, so the caller can tell an unreadable drive from one that is
// not configurable.
uint32_t SnapShotRaidManager::isConfigurable(PhysicalDevice* pd, uint8_t* out) {
    if (pd == nullptr || out == nullptr) return kFailed;
    return pd->isUnconfiguredGood(out);
}

// The array must be redundant, the drive unconfigured good and of a kind that mixes with the
// members present, and at least as large as the smallest member. With a smallest member of 1000, a
// drive of 1000 is accepted and one of 999 is not.
uint32_t SnapShotRaidManager::canBeDedicatedSpare(PhysicalDevice* pd, Array* array, uint8_t* out) {
    if (pd == nullptr || array == nullptr || out == nullptr) return kFailed;
    uint8_t redundant = 0;
    uint32_t status = array->isRedundant(&redundant);
    if (status != 0) return status;
    if (redundant == 0) return answerNo(out);
    uint8_t good = 0;
    status = pd->isUnconfiguredGood(&good);
    if (status != 0) return status;
    if (good != 1) return answerNo(out);
    PdList* members = nullptr;
    status = array->getPdList(&members);
    if (status != 0) return status;
    if (!isDriveKindCompatible(pd, members)) return answerNo(out);
    uint64_t size = 0;
    uint64_t smallest = 0;
    status = pd->getCoercedSize(&size);
    if (status == 0) status = array->getMinPdCoercedSize(&smallest);
    if (status == 0) *out = size >= smallest ? 1 : 0;
    return status;
}

// Differs from canBeDedicatedSpare in two ways: the drive is already a spare, so its state is not
// asked, and its size is held against the array's own size instead of the smallest member's.
uint32_t SnapShotRaidManager::canBeSpareFor(Spare* spare, Array* array, uint8_t* out) {
    if (spare == nullptr || array == nullptr || out == nullptr) return kFailed;
    uint8_t redundant = 0;
    uint32_t status = array->isRedundant(&redundant);
    if (status != 0) return status;
    if (redundant == 0) return answerNo(out);
    PhysicalDevice* pd = nullptr;
    status = spare->getPd(&pd);
    if (status != 0) return status;
    PdList* members = nullptr;
    status = array->getPdList(&members);
    if (status != 0) return status;
    // This also catches a spare that has no drive: isDriveKindCompatible refuses null, so `pd` is
    // not used below in that case.
    if (!isDriveKindCompatible(pd, members)) return answerNo(out);
    uint64_t size = 0;
    uint64_t arraySize = 0;
    status = pd->getCoercedSize(&size);
    if (status == 0) status = array->getSize(&arraySize);
    if (status == 0) *out = size >= arraySize ? 1 : 0;
    return status;
}

// Apart from a null `out`, the status is 0 throughout. The answer is preset to 0, so each early
// return below means no, including those caused by a failed read.
uint32_t SnapShotRaidManager::canReplaceDrive(PhysicalDevice* a, PhysicalDevice* b, uint8_t* out) {
    if (out == nullptr) return kFailed;
    *out = 0;
    if (a == nullptr || b == nullptr) return 0;
    Array* array = nullptr;
    a->getArray(&array);
    PdList* members = nullptr;
    // The array is that of `a`, and `b` has to mix with its members. Without an array there is
    // nothing to compare with and the answer stays no.
    if (array == nullptr || array->getPdList(&members) != 0 || !isDriveKindCompatible(b, members)) return 0;

    const uint16_t stateA = fwStateOf(a);
    const uint16_t stateB = fwStateOf(b);
    const uint64_t sizeA = coercedSizeOf(a);
    const uint64_t sizeB = coercedSizeOf(b);
    if (stateA == kStateUnconfiguredGood || stateA == kStateHotSpare) {
        uint8_t copybackAllowed = 0;
        b->getAllowedOpBit14(&copybackAllowed);
        *out = sizeA >= sizeB && stateB == cbxpdinfo::kStateOnline && copybackAllowed != 0 ? 1 : 0;
        return 0;
    }
    // From here `a` must be online and `b` at least as large: `a` of 500 and `b` of 600 go on to
    // the state check, the reverse is refused.
    if (stateA != cbxpdinfo::kStateOnline || sizeA > sizeB) return 0;
    if (stateB == kStateUnconfiguredGood) {
        *out = 1;
        return 0;
    }
    if (stateB != kStateHotSpare) return 0;
    // A hot spare may take the place only when it may serve the array: a
    // global spare, or one dedicated to this array.
    uint16_t deviceId = 0;
    if (b->getDeviceId(&deviceId) != 0) return 0;
    ArrayList<Spare*>* globalSpares = nullptr;
    // A failed read is treated as no global spares, so the array's dedicated spares can still give
    // a yes.
    if (getSpareList(&globalSpares) != 0) globalSpares = nullptr;
    ArrayList<Spare*>* dedicated = nullptr;
    array->getDedicatedSpareList(&dedicated);
    *out = hasSpareDrive(globalSpares, deviceId) || hasSpareDrive(dedicated, deviceId) ? 1 : 0;
    return 0;
}

// Before the first refresh the controller's rules are unbuilt and refuse
// every mix.
bool SnapShotRaidManager::isDriveMixAllowed(PhysicalDevice* a, PhysicalDevice* b) {
    if (a == nullptr || b == nullptr) return false;
    // The rules are looked up at the first question and kept. If none are returned the mix is
    // refused, and the next call looks again.
    if (driveMixRules_ == nullptr) driveMixRules_ = DriveMixRules::getInstance(getController());
    return driveMixRules_ != nullptr && driveMixRules_->isMixAllowed(kindOf(a), kindOf(b)) != 0;
}

// The drive must mix with every present drive in the list, and one refusal decides. A null or
// empty list, or one whose members are all missing, sets no condition, so the answer is yes.
bool SnapShotRaidManager::isDriveKindCompatible(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list) {
    if (pd == nullptr) return false;
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i) {
        PhysicalDevice* listed = list->get(i);
        if (isPresent(listed) && !isDriveMixAllowed(pd, listed)) return false;
    }
    return true;
}

// Success has two forms: a null `out` means the spans are all unconfigured drives for a new disk
// group, otherwise it is the existing group they name. On any other return `out` is not written.
uint32_t SnapShotRaidManager::findDiskGroupForSpans(ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                                    DiskGroup** out) {
    if (spans == nullptr || out == nullptr) return kNoSpanList;
    if (spans->getCount() == 0) return kEmptySpan;
    // This pass checks the shape of the whole input, so the code below, checkSpanLayout included,
    // can take the first drive of a span without testing for null or empty.
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        PdList* span = spans->get(s);
        if (span == nullptr) return kNoSpanList;
        if (span->getCount() == 0) return kEmptySpan;
        // Comparing with span 0 is possible because the loop starts there, so it has passed the
        // null and empty tests before another span is measured against it.
        if (span->getCount() != spans->get(0)->getCount()) return kSpansOfDifferentSizes;
        for (uint8_t d = 0; d < span->getCount(); ++d)
            if (span->get(d) == nullptr) return kSpanDriveUnreadable;
    }

    // The first drive tells whether the spans make a new disk group or name
    // an existing one; every other drive must tell the same.
    PhysicalDevice* first = spans->get(0)->get(0);
    const bool fresh = isUnconfiguredGood(first);
    uint16_t state = 0;
    // isUnconfiguredGood also says no when the read fails. Asking for the state, whose value is
    // not used, separates an unreadable drive from a configured one.
    if (!fresh && first->getFwState(&state) != 0) return kSpanDriveUnreadable;
    for (uint8_t s = 0; s < spans->getCount(); ++s)
        for (uint8_t d = 0; d < spans->get(s)->getCount(); ++d)
            if (isUnconfiguredGood(spans->get(s)->get(d)) != fresh) return kSpansMixNewAndConfigured;
    if (fresh) {
        *out = nullptr;
        return 0;
    }

    // Each span must be its first drive's array, drive for drive by place;
    // once an array of a degraded virtual drive misses a member, the places
    // are no longer compared.
    bool partialMatch = false;
    // Declared outside the loop because the last span's array is used afterwards to find the disk
    // group.
    Array* array = nullptr;
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        PdList* span = spans->get(s);
        array = nullptr;
        span->get(0)->getArray(&array);
        if (array == nullptr) return kSpanDriveUnreadable;
        PdList* members = nullptr;
        if (array->getPdList(&members) != 0) members = nullptr;
        const uint8_t memberCount = members != nullptr ? members->getCount() : 0;
        for (uint8_t m = 0; m < memberCount; ++m) {
            // A member the firmware reports missing (its device id 0xFFFF)
            // is not present; asking it so leaves no failure behind.
            PhysicalDevice* member = members->get(m);
            // Preset to the missing id, so a member that is not present, or does not give its id,
            // takes the same path as one reported missing.
            uint16_t id = cbxarray::kMissingDrive;
            if (isPresent(member)) member->getDeviceId(&id);
            if (id != cbxarray::kMissingDrive) continue;
            ArrayList<VirtualDisk*>* vds = nullptr;
            // Preset to optimal, so an array without virtual drives, or one whose state cannot be
            // read, does not loosen the comparison.
            uint8_t vdState = kVdStateOptimal;
            if (array->getVdList(&vds) == 0 && vds != nullptr && vds->getCount() > 0 &&
                vds->get(0) != nullptr)
                vds->get(0)->getState(&vdState);
            if (vdState != kVdStateOptimal) partialMatch = true;
        }
        if (partialMatch) continue;
        // Equal counts make the one-way search below enough: with distinct places, if all members
        // are found among the span's drives, no span drive is left over. An array whose members
        // could not be read counts 0 and is refused here.
        if (memberCount != span->getCount()) return kSpanIsNotTheArray;
        std::vector<uint32_t> places;
        places.reserve(span->getCount());
        for (uint8_t d = 0; d < span->getCount(); ++d) places.push_back(placeOf(span->get(d)));
        // The binary search below needs sorted places; it also lets the caller list the drives of
        // a span in any order. A span at 0x2002, 0x2001 matches an array at 0x2001, 0x2002.
        std::sort(places.begin(), places.end());
        for (uint8_t m = 0; m < memberCount; ++m)
            if (!std::binary_search(places.begin(), places.end(), placeOf(members->get(m))))
                return kSpanIsNotTheArray;
    }

    DiskGroup* diskGroup = nullptr;
    if (array->getDiskGroup(&diskGroup) != 0 || diskGroup == nullptr) return kNoDiskGroup;
    const uint32_t status = checkSpanLayout(spans, diskGroup);
    if (status != 0) return status;
    *out = diskGroup;
    return 0;
}

// The disk group must have one array per span, each span's array in it,
// and the same free segments on every array, since a new virtual drive
// takes the same place on each of them.
uint32_t SnapShotRaidManager::checkSpanLayout(ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                              DiskGroup* diskGroup) {
    ArrayList<Array*>* arrays = nullptr;
    if (diskGroup->getArrayList(&arrays) != 0 || arrays == nullptr) return kLayoutUnreadable;
    // One span stands for one array, so two spans that name a group of three arrays are refused.
    if (arrays->getCount() != spans->getCount()) return kLayoutDiffers;
    for (uint8_t i = 0; i < arrays->getCount(); ++i) {
        if (arrays->get(i) == nullptr) return kLayoutUnreadable;
        bool inGroup = false;
        for (uint8_t s = 0; !inGroup && s < spans->getCount(); ++s) {
            Array* spanArray = nullptr;
            spans->get(s)->get(0)->getArray(&spanArray);
            if (spanArray == nullptr) return kLayoutUnreadable;
            DiskGroup* spanGroup = nullptr;
            if (spanArray->getDiskGroup(&spanGroup) != 0 || spanGroup == nullptr) return kNoDiskGroup;
            inGroup = spanGroup == diskGroup;
        }
        if (!inGroup) return kLayoutDiffers;
    }
    // A single array has no other to differ from, so its free space is not read and a full one
    // passes.
    if (arrays->getCount() < 2) return 0;

    SpaceList* firstFree = nullptr;
    if (arrays->get(0)->getFreeSpaceList(&firstFree) != 0 || firstFree == nullptr)
        return kFreeSpaceUnreadable;
    // With several arrays, an empty list on the first counts like an unreadable one. The result
    // also guards the loop below, which then does not run.
    uint32_t status = firstFree->getCount() == 0 ? kFreeSpaceUnreadable : 0;
    // A failure ends the loop through `status` instead of a return, so the first array's list,
    // needed for each comparison, is still deleted at the end.
    for (uint8_t i = 1; status == 0 && i < arrays->getCount(); ++i) {
        SpaceList* free = nullptr;
        if (arrays->get(i)->getFreeSpaceList(&free) != 0 || free == nullptr || free->getCount() == 0)
            status = kFreeSpaceUnreadable;
        else if (free->getCount() != firstFree->getCount() || !sameSegments(firstFree, free))
            status = kFreeSpaceDiffers;
        deleteListAndMembers(free);
    }
    deleteListAndMembers(firstFree);
    return status;
}
