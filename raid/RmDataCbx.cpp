#include "raid/RmDataCbx.h"

#include <vector>

#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidElementFactory.h"

namespace {

// What a list of drives made from the firmware fails with when a drive
// object cannot be made.
constexpr uint32_t kNoDriveObject = 3;

// Firmware states that keep a drive out of the unconfigured list.
constexpr uint16_t kStateJbod = 0x40;
constexpr uint16_t kStateUnconfiguredShielded = 0x80;
constexpr uint16_t kStateHotSpareShielded = 0x82;
constexpr uint16_t kStateConfiguredShielded = 0x90;

constexpr uint32_t kDeviceIds = 0x10000;

uint8_t capacityFor(uint32_t count) { return static_cast<uint8_t>(count > 255 ? 255 : count); }

// A cached drive's device id is the one its object was made for: known
// without asking the drive, so a drive that does not answer (one the
// firmware does not know) is still found and never made twice.
bool idOf(PhysicalDevice* pd, uint16_t& id) {
    auto* pdId = dynamic_cast<PdIdCbx*>(pd->getId());
    if (pdId == nullptr) return false;
    id = pdId->getDeviceId();
    return true;
}

// The element the factory makes around `data` (which it then owns), or null
// with `data` deleted.
template <class Element>
Element* makeElement(uint8_t kind, RaidElementData* data, Controller* controller) {
    RaidElement* element = RaidElementFactory::getInstance()->create(kind, data, controller);
    auto* made = dynamic_cast<Element*>(element);
    if (made == nullptr) {
        delete element;
        if (element == nullptr) delete data;
    }
    return made;
}

}  // namespace

RmData* RmDataCbx::create(Controller* controller) {
    CbxData* data = CbxData::getInstance(controller);
    if (data == nullptr) return nullptr;
    RmDataCbx* made = vxNew<RmDataCbx>(controller, data);
    if (made == nullptr) CbxData::release(controller);
    return made;
}

RmDataCbx::~RmDataCbx() {
    CbxData::release(getController());
    deleteListAndMembers(pdCache_);
    vxFree(enclosureList_);
}

PhysicalDevice* RmDataCbx::makePd(uint8_t enclIndex, uint8_t slot, uint16_t deviceId, uint16_t enclDeviceId) {
    auto* id = vxNew<PdIdCbx>(enclIndex, slot, deviceId, enclDeviceId);
    if (id == nullptr) return nullptr;
    auto* data = vxNew<PdDataCbx>(getController(), id);
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    return makeElement<PhysicalDevice>(RaidElementFactory::kPhysicalDevice, data, getController());
}

// A cache that cannot keep a drive hands out nothing: what it hands out must
// live until the next clearCache.
PhysicalDevice* RmDataCbx::keep(PhysicalDevice* pd) {
    if (pd == nullptr) return nullptr;
    if (pdCache_ == nullptr) pdCache_ = vxNew<ArrayList<PhysicalDevice*>>(4);
    if (pdCache_ == nullptr || !pdCache_->add(pd)) {
        delete pd;
        return nullptr;
    }
    return pd;
}

uint32_t RmDataCbx::makeDeviceList(bool drivesOnly, ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(capacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        if (drivesOnly && !cbxpdlist::isDrive(e)) continue;
        PhysicalDevice* pd = makePd(e[cbxpdlist::kEnclIndex], e[cbxpdlist::kSlot],
                                    getLe16(e + cbxpdlist::kDeviceId), getLe16(e + cbxpdlist::kEnclDeviceId));
        if (pd == nullptr || !made->add(pd)) {
            delete pd;
            deleteListAndMembers(made);
            return kFailed;
        }
    }
    *out = made;
    return 0;
}

uint32_t RmDataCbx::getDeviceList(ArrayList<PhysicalDevice*>** out) { return makeDeviceList(false, out); }

uint32_t RmDataCbx::getPdList(ArrayList<PhysicalDevice*>** out) { return makeDeviceList(true, out); }

uint32_t RmDataCbx::clearCache() {
    data_->clear();
    deleteListAndMembers(pdCache_);
    pdCache_ = nullptr;
    makeDeviceList(false, &pdCache_);  // a controller whose list cannot be read has no cached drives
    return 0;
}

uint32_t RmDataCbx::ensurePdCache() {
    if (pdCache_ != nullptr) return 0;
    const uint32_t status = makeDeviceList(false, &pdCache_);
    if (status != 0) pdCache_ = nullptr;
    return status;
}

// Looked up before the first clearCache too: the cache is made first.
PhysicalDevice* RmDataCbx::getPd(uint16_t deviceId) {
    ensurePdCache();
    for (uint8_t i = 0; pdCache_ != nullptr && i < pdCache_->getCount(); ++i) {
        uint16_t id = 0;
        if (idOf(pdCache_->get(i), id) && id == deviceId) return pdCache_->get(i);
    }
    return keep(makePd(PdIdCbx::kNoEnclIndex, PdIdCbx::kNoSlot, deviceId, PdIdCbx::kNoEnclDeviceId));
}

PhysicalDevice* RmDataCbx::getPdByEnclSlot(EnclSlotId* id) {
    if (id == nullptr) return nullptr;
    ensurePdCache();
    if (pdCache_ != nullptr) {
        for (uint8_t i = 0; i < pdCache_->getCount(); ++i) {
            PhysicalDevice* pd = pdCache_->get(i);
            uint8_t type = 0xFF;
            if (pd->getScsiDeviceType(&type) != 0 || type != 0) continue;
            uint16_t encl = 0;
            uint8_t slot = 0;
            if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) return nullptr;
            if (encl == id->getEnclId() && slot == id->getSlot()) return pd;
        }
    }
    uint8_t* list = nullptr;
    uint32_t length = 0;
    if (data_->getPdList(&list, &length) != 0) return nullptr;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        if (getLe16(e + cbxpdlist::kEnclDeviceId) != id->getEnclId() ||
            e[cbxpdlist::kSlot] != id->getSlot() || e[cbxpdlist::kScsiType] != 0)
            continue;
        if (pdCache_ == nullptr) pdCache_ = vxNew<ArrayList<PhysicalDevice*>>(4);
        if (pdCache_ == nullptr) return nullptr;
        PhysicalDevice* pd = makePd(e[cbxpdlist::kEnclIndex], e[cbxpdlist::kSlot],
                                    getLe16(e + cbxpdlist::kDeviceId), getLe16(e + cbxpdlist::kEnclDeviceId));
        if (pd != nullptr && !pdCache_->add(pd)) {
            delete pd;
            return nullptr;
        }
        return pd;
    }
    return nullptr;
}

uint32_t RmDataCbx::getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    uint8_t* image = nullptr;
    uint32_t imageLength = 0;
    status = data_->getConfig(&image, 0, &imageLength);
    if (status != 0) return status;

    // Every member of every array, marked once: a drive is then checked in
    // constant time whatever the size of the configuration.
    std::vector<bool> member(kDeviceIds, false);
    const cbxcfg::Counts counts = cbxcfg::counts(image, imageLength);
    for (uint32_t a = 0; a < counts.arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image, a);
        for (uint32_t m = 0; m < cbxarray::memberCount(record); ++m)
            member[getLe16(cbxarray::member(record, m) + cbxarray::kMemberDeviceId)] = true;
    }

    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(capacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        const uint16_t deviceId = getLe16(e + cbxpdlist::kDeviceId);
        if (!cbxpdlist::isDrive(e) || member[deviceId]) continue;
        PhysicalDevice* pd = getPd(deviceId);
        if (pd == nullptr) {
            delete made;
            return kNoDriveObject;
        }
        uint16_t state = 0;
        pd->getFwState(&state);
        if (state == kStateJbod || state == kStateUnconfiguredShielded || state == kStateHotSpareShielded ||
            state == kStateConfiguredShielded)
            continue;
        made->add(pd);
    }
    *out = made;
    return 0;
}

uint32_t RmDataCbx::getJbodPdList(ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getPdQueryList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(capacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = getPd(getLe16(cbxpdlist::entry(list, i) + cbxpdlist::kDeviceId));
        if (pd == nullptr) {
            delete made;
            return kNoDriveObject;
        }
        uint16_t state = 0;
        pd->getFwState(&state);
        if (state == kStateJbod) made->add(pd);
    }
    *out = made;
    return 0;
}

uint32_t RmDataCbx::getPdCount(uint16_t* out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    uint16_t drives = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (cbxpdlist::isDrive(cbxpdlist::entry(list, i))) ++drives;
    *out = drives;
    return 0;
}

uint32_t RmDataCbx::getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    if (list == nullptr) return kFailed;
    if (ensurePdCache() != 0 || pdCache_ == nullptr) return kFailed;
    uint8_t* image = nullptr;
    uint32_t imageLength = 0;
    const uint32_t status = data_->getConfig(&image, 0, &imageLength);
    if (status != 0) return status;

    // The cache's drives by device id, looked up once each: members are found
    // without walking the cache for every slot.
    std::vector<PhysicalDevice*> byId(kDeviceIds, nullptr);
    for (uint8_t i = pdCache_->getCount(); i > 0; --i) {
        uint16_t id = 0;
        if (idOf(pdCache_->get(i - 1), id)) byId[id] = pdCache_->get(i - 1);
    }
    const cbxcfg::Counts counts = cbxcfg::counts(image, imageLength);
    for (uint32_t l = 0; l < counts.lds; ++l) {
        uint8_t* ld = cbxcfg::ldRecord(image, l);
        if (ld[cbxldrec::kTargetId] != targetId) continue;
        for (uint32_t s = 0; s < cbxldrec::spanDepth(ld); ++s) {
            const uint16_t ref = getLe16(cbxldrec::span(ld, s) + cbxspan::kArrayRef);
            for (uint32_t a = 0; a < counts.arrays; ++a) {
                uint8_t* array = cbxcfg::arrayRecord(image, a);
                if (getLe16(array + cbxarray::kArrayRef) != ref) continue;
                for (uint32_t m = 0; m < cbxarray::memberCount(array); ++m) {
                    PhysicalDevice* pd =
                        byId[getLe16(cbxarray::member(array, m) + cbxarray::kMemberDeviceId)];
                    if (pd != nullptr) list->add(pd);
                }
            }
        }
    }
    return 0;
}

uint32_t RmDataCbx::loadEnclosureList() {
    if (enclosureList_ != nullptr) return 0;
    uint8_t* list = nullptr;
    const uint32_t status = data_->getEnclosureList(&list);
    if (status != 0) {
        vxFree(list);
        return status;
    }
    enclosureList_ = list;
    return 0;
}

uint32_t RmDataCbx::getEnclosureCount(uint32_t* out) {
    const uint32_t status = loadEnclosureList();
    if (status == 0) *out = cbxencllist::entryCount(enclosureList_);
    return status;
}

// An index beyond the list is refused rather than read past the entries.
uint32_t RmDataCbx::getEnclosureDeviceId(int32_t index, uint16_t* out) {
    const uint32_t status = loadEnclosureList();
    if (status != 0) return status;
    if (index < 0 || static_cast<uint32_t>(index) >= cbxencllist::entryCount(enclosureList_)) return kFailed;
    *out = getLe16(cbxencllist::entry(enclosureList_, static_cast<uint32_t>(index)) + cbxencllist::kDeviceId);
    return 0;
}

uint32_t RmDataCbx::getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) {
    const uint32_t status = loadEnclosureList();
    if (status != 0) return status;
    const uint32_t count = cbxencllist::entryCount(enclosureList_);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxencllist::entry(enclosureList_, i);
        if (getLe16(e + cbxencllist::kDeviceId) == enclosureDeviceId) {
            *out = e[cbxencllist::kField13];
            break;
        }
    }
    return 0;
}

uint32_t RmDataCbx::getAdapter(Adapter** out) {
    auto* data = vxNew<AdapterDataCbx>(getController());
    if (data == nullptr) return kFailed;
    RaidElement* element =
        RaidElementFactory::getInstance()->create(RaidElementFactory::kAdapter, data, getController());
    auto* adapter = dynamic_cast<Adapter*>(element);
    if (adapter == nullptr) {
        delete element;
        if (element == nullptr) delete data;
        return kFailed;
    }
    *out = adapter;
    return 0;
}
