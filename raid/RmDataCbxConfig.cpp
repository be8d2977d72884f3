// The configuration image turned into configuration objects: one virtual
// drive per logical-drive record, one array per array reference its spans
// name (made on first use, with its member drives from the drive cache), one
// disk group per logical drive that brings new arrays, one span per span
// record, and the spares linked to their drives and, when dedicated, to
// their arrays both ways. Every record pointer points into the image.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Array.h"
#include "raid/ArrayData.h"
#include "raid/ArrayId.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"
#include "raid/Span.h"
#include "raid/Spare.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kSmallListCapacity = 4;

template <class T>
bool addTo(ArrayList<T*>* list, T* item) {
    if (list->add(item)) return true;
    delete item;
    return false;
}

}  // namespace

// What a build has made so far. Until it is handed over, the destructor
// deletes it all: the arrays first (they leave their dedicated spares and
// their drives), then the disk groups, the virtual drives with their spans,
// and every spare once (each leaves its drive).
struct RmDataCbx::ConfigParts {
    ConfigParts(uint32_t arrayCount, uint32_t ldCount)
        : diskGroups(vxNew<ArrayList<DiskGroup*>>(kSmallListCapacity)),
          arrays(vxNew<ArrayList<Array*>>(listCapacityFor(arrayCount))),
          vds(vxNew<ArrayList<VirtualDisk*>>(listCapacityFor(ldCount))),
          globalSpares(vxNew<ArrayList<Spare*>>(kSmallListCapacity)) {}
    ~ConfigParts() {
        deleteListAndMembers(arrays);
        deleteListAndMembers(diskGroups);
        deleteListAndMembers(vds);
        for (Spare* spare : spares) delete spare;
        delete globalSpares;
    }
    ConfigParts(const ConfigParts&) = delete;
    ConfigParts& operator=(const ConfigParts&) = delete;

    bool complete() const {
        return diskGroups != nullptr && arrays != nullptr && vds != nullptr && globalSpares != nullptr;
    }
    // Gives the configuration everything; the spares go with the arrays and
    // the global list.
    void handTo(RmCfg* cfg) {
        cfg->setDiskGroupList(diskGroups);
        cfg->setArrayList(arrays);
        cfg->setVdList(vds);
        cfg->setSpareList(globalSpares);
        diskGroups = nullptr;
        arrays = nullptr;
        vds = nullptr;
        globalSpares = nullptr;
        spares.clear();
    }

    ArrayList<DiskGroup*>* diskGroups;
    ArrayList<Array*>* arrays;
    ArrayList<VirtualDisk*>* vds;
    ArrayList<Spare*>* globalSpares;
    std::vector<Spare*> spares;  // every spare made, global or dedicated
    // The first array record of each array reference, and the arrays made.
    std::unordered_map<uint16_t, uint8_t*> recordOf;
    std::unordered_map<uint16_t, Array*> arrayOf;
    uint8_t diskGroupCount = 0;
};

uint32_t RmDataCbx::getConfig(RmCfg** out) {
    uint8_t* image = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getConfig(&image, 0, &length);
    if (status != 0) return status;
    return buildConfigObjects(image, length, out, 0);
}

uint32_t RmDataCbx::buildConfig(uint8_t* image, RmCfg** out) { return buildConfigObjects(image, out, 0); }

uint32_t RmDataCbx::buildConfigObjects(uint8_t* image, RmCfg** out, uint8_t foreign) {
    if (image == nullptr) return kFailed;
    return buildConfigObjects(image, getLe32(image + cbxcfg::kSize), out, foreign);
}

uint32_t RmDataCbx::buildConfigObjects(uint8_t* image, uint32_t length, RmCfg** out, uint8_t foreign) {
    if (image == nullptr || out == nullptr) return kFailed;
    const cbxcfg::Counts counts = cbxcfg::counts(image, length);
    ConfigParts parts(counts.arrays, counts.lds);
    if (!parts.complete()) return kFailed;
    for (uint32_t a = 0; a < counts.arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image, a);
        parts.recordOf.emplace(getLe16(record + cbxarray::kArrayRef), record);
    }

    for (uint32_t l = 0; l < counts.lds; ++l) {
        const uint32_t status = addConfigVd(parts, l, cbxcfg::ldRecord(image, l), foreign);
        if (status != 0) return status;
    }
    for (uint32_t j = 0; j < counts.spares; ++j) {
        const uint32_t status = addConfigSpare(parts, cbxcfg::spareRecord(image, j));
        if (status != 0) return status;
    }

    // A drive of a foreign configuration may not answer for itself; its
    // virtual drives then read as zeros instead of failing.
    for (uint8_t i = 0; i < parts.vds->getCount(); ++i) {
        VirtualDisk* vd = parts.vds->get(i);
        uint8_t hasForeign = 0;
        const uint32_t status = vd->hasForeignPd(&hasForeign);
        if (status != 0) return status;
        if (hasForeign == 1) vd->setTolerateMissingInfo();
    }

    auto* cfg = vxNew<RmCfg>();
    if (cfg == nullptr) return kFailed;
    parts.handTo(cfg);
    *out = cfg;
    return 0;
}

// The virtual drive of one logical-drive record, with a span on each array
// it names. The arrays it is the first to name form a new disk group.
uint32_t RmDataCbx::addConfigVd(ConfigParts& parts, uint32_t index, uint8_t* ld, uint8_t foreign) {
    auto* id = vxNew<VdIdCbx>(static_cast<uint8_t>(index), ld[cbxldrec::kTargetId],
                              getLe16(ld + cbxldrec::kSequence));
    if (id == nullptr) return kFailed;
    auto* vdData = vxNew<VdDataCbx>(getController(), id);
    if (vdData == nullptr) {
        delete id;
        return kFailed;
    }
    vdData->setPropertiesPointer(ld);
    vdData->setParametersPointer(ld + cbxldrec::kParams);
    auto* vd = makeElement<VirtualDisk>(RaidElementFactory::kVirtualDisk, vdData);
    if (vd == nullptr || !addTo(parts.vds, vd)) return kFailed;

    DiskGroup* group = nullptr;
    for (uint32_t s = 0; s < cbxldrec::spanDepth(ld); ++s) {
        uint8_t* spanRecord = cbxldrec::span(ld, s);
        const uint16_t ref = getLe16(spanRecord + cbxspan::kArrayRef);
        Array* array = nullptr;
        if (auto found = parts.arrayOf.find(ref); found != parts.arrayOf.end()) {
            array = found->second;
        } else {
            uint32_t status = addConfigArray(parts, ref, foreign, &array);
            if (status != 0) return status;
            if (group == nullptr) {
                group = makeDiskGroup(parts);
                if (group == nullptr) return kFailed;
            }
            if (group->addArray(array) != 0) return kFailed;
            array->setDiskGroup(group);
        }
        if (array->addVd(vd) != 0) return kFailed;
        auto* spanData = vxNew<SpanDataCbx>(getController(), nullptr);
        if (spanData == nullptr) return kFailed;
        spanData->setRecord(spanRecord);
        auto* span = makeElement<Span>(RaidElementFactory::kSpan, spanData);
        if (span == nullptr) return kFailed;
        span->setArray(array);
        if (vd->addPendingItem(span) != 0) return kFailed;  // the drive owns the span either way
    }
    return 0;
}

// A new array over the first record with `ref` (none: an array the
// configuration names but does not hold), with its members in row order.
uint32_t RmDataCbx::addConfigArray(ConfigParts& parts, uint16_t ref, uint8_t foreign, Array** out) {
    auto* arrayId = vxNew<ArrayIdCbx>(ref);
    if (arrayId == nullptr) return kFailed;
    auto* arrayData = vxNew<ArrayDataCbx>(getController(), arrayId);
    if (arrayData == nullptr) {
        delete arrayId;
        return kFailed;
    }
    auto found = parts.recordOf.find(ref);
    uint8_t* record = found != parts.recordOf.end() ? found->second : nullptr;
    arrayData->setRecord(record);
    Array* array = makeElement<Array>(RaidElementFactory::kArray, arrayData);
    if (array == nullptr || !addTo(parts.arrays, array)) return kFailed;
    parts.arrayOf.emplace(ref, array);

    // A member the firmware reports missing (kMissingDrive) gets the drive
    // object of that id too: the array keeps its row order, and whoever
    // walks it sees the missing member. A drive object that cannot be had
    // fails the build rather than leave the array short of a member.
    const uint32_t members = record != nullptr ? cbxarray::memberCount(record) : 0;
    for (uint32_t m = 0; m < members; ++m) {
        uint8_t* slot = cbxarray::member(record, m);
        PhysicalDevice* pd = getPd(getLe16(slot + cbxarray::kMemberDeviceId));
        if (pd == nullptr) return kFailed;
        if (foreign == 1) {
            pd->setCfgStateWord(getLe16(slot + cbxarray::kMemberState));
            if (getLe16(slot + cbxarray::kMemberSequence) == 0) pd->setCfgFlag();
        }
        if (array->addPd(pd) != 0) return kFailed;
        pd->setArray(array);
    }
    *out = array;
    return 0;
}

DiskGroup* RmDataCbx::makeDiskGroup(ConfigParts& parts) {
    auto* id = vxNew<DiskGroupId>(parts.diskGroupCount);
    if (id == nullptr) return nullptr;
    auto* data = vxNew<DgData>(getController(), id);
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    DiskGroup* group = makeElement<DiskGroup>(RaidElementFactory::kDiskGroup, data);
    if (group == nullptr || !addTo(parts.diskGroups, group)) return nullptr;
    ++parts.diskGroupCount;
    return group;
}

// The spare of one spare record, linked with its drive and, when dedicated,
// with its arrays both ways; only a global spare is listed.
uint32_t RmDataCbx::addConfigSpare(ConfigParts& parts, uint8_t* record) {
    auto* spareData = vxNew<SpareDataCbx>(getController(), nullptr);
    if (spareData == nullptr) return kFailed;
    spareData->setRecord(record);
    auto* spare = makeElement<Spare>(RaidElementFactory::kSpare, spareData);
    if (spare == nullptr) return kFailed;
    parts.spares.push_back(spare);
    PhysicalDevice* pd = getPd(getLe16(record + cbxspare::kDeviceId));
    if (pd == nullptr) return kFailed;
    pd->setSpare(spare);
    spare->setPd(pd);
    if ((record[cbxspare::kType] & cbxspare::kDedicated) == 0)
        return parts.globalSpares->add(spare) ? 0 : kFailed;

    const uint32_t arrays = cbxspare::arrayCount(record);
    for (uint32_t k = 0; k < arrays; ++k) {
        auto found = parts.arrayOf.find(cbxspare::arrayRef(record, k));
        if (found == parts.arrayOf.end()) return kFailed;
        if (found->second->addDedicatedSpare(spare) != 0 || spare->addArray(found->second) != 0)
            return kFailed;
    }
    // Dedicated to no array, it would be reachable from nowhere in the
    // configuration: it is not kept (and its drive forgets it).
    if (arrays == 0) {
        parts.spares.pop_back();
        delete spare;
    }
    return 0;
}

uint32_t RmDataCbx::isConfigPossible(uint8_t* out) {
    if (out == nullptr) return kFailed;
    *out = 1;
    return 0;
}

uint32_t RmDataCbx::isVdAddPossible(DiskGroup*, uint8_t* out) {
    if (out == nullptr) return kFailed;
    *out = 1;
    return 0;
}
