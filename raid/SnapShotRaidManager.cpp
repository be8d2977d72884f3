#include "raid/SnapShotRaidManager.h"

#include "core/EnclSlotId.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DriveMixRules.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RmCfg.h"
#include "raid/RmData.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kListCapacity = 4;
constexpr uint16_t kNoEnclosure = PdIdCbx::kNoEnclDeviceId;
// SCSI device types of drives: direct access and sequential access.
constexpr uint8_t kScsiTypeDisk = 0;
constexpr uint8_t kScsiTypeTape = 1;

// getSingleEnclosureId's answers besides 0.
constexpr uint32_t kSeveralEnclosures = 1;
constexpr uint32_t kDriveWithoutEnclosure = 2;

void appendAll(ArrayList<PhysicalDevice*>* to, ArrayList<PhysicalDevice*>* from) {
    if (to == nullptr || from == nullptr) return;
    for (uint8_t i = 0; i < from->getCount(); ++i) to->add(from->get(i));
}

template <class T>
uint32_t handOut(T* list, T** out) {
    if (list == nullptr || out == nullptr) return kFailed;
    *out = list;
    return 0;
}

}  // namespace

SnapShotRaidManager::~SnapShotRaidManager() { dropSnapshot(); }

bool SnapShotRaidManager::isPresent(PhysicalDevice* pd) {
    uint8_t absent = 1;
    return pd != nullptr && pd->isNotPresent(&absent) == 0 && absent == 0;
}

void SnapShotRaidManager::dropSnapshot() {
    // The configuration goes before the drive cache it links: its arrays and
    // spares unlink their drives as they go.
    delete config_;
    config_ = nullptr;
    for (VirtualDisk* vd : madeVds_) delete vd;
    madeVds_.clear();
    for (ArrayList<PhysicalDevice*>* list : madeLists_) delete list;
    madeLists_.clear();
    for (ArrayList<PhysicalDevice*>* list : madeDriveLists_) deleteListAndMembers(list);
    madeDriveLists_.clear();
    delete allPds_;
    allPds_ = nullptr;
    delete unconfiguredPds_;
    unconfiguredPds_ = nullptr;
    delete jbodPds_;
    jbodPds_ = nullptr;
    delete adapter_;
    adapter_ = nullptr;
}

uint32_t SnapShotRaidManager::refresh() {
    dropSnapshot();
    rmData()->clearCache();
    const uint32_t status = rmData()->getAdapter(&adapter_);
    if (status != 0) {
        adapter_ = nullptr;
        return status;
    }

    // Only the adapter is needed: a list or configuration that cannot be
    // read stays empty, and the questions it would answer go to the data
    // access instead.
    if (rmData()->getUnconfiguredPdList(&unconfiguredPds_) != 0) {
        unconfiguredPds_ = nullptr;
    } else {
        allPds_ = vxNew<ArrayList<PhysicalDevice*>>(kListCapacity);
        appendAll(allPds_, unconfiguredPds_);
        if (rmData()->getJbodPdList(&jbodPds_) != 0) jbodPds_ = nullptr;
        appendAll(allPds_, jbodPds_);
        if (rmData()->getConfig(&config_) != 0) config_ = nullptr;
        ArrayList<Array*>* arrays = config_ != nullptr ? config_->getArrayList() : nullptr;
        for (uint8_t i = 0; arrays != nullptr && i < arrays->getCount(); ++i) {
            ArrayList<PhysicalDevice*>* members = nullptr;
            if (arrays->get(i) != nullptr && arrays->get(i)->getPdList(&members) == 0)
                appendAll(allPds_, members);
        }
    }

    // The mixing rules are built from the first refresh's permissions; a
    // permission that cannot be read counts as refused. A data access may
    // answer without an adapter: then there is nothing to read them from.
    driveMixRules_ = DriveMixRules::getInstance(getController());
    if (driveMixRules_ != nullptr && adapter_ != nullptr) {
        uint8_t ssdHdd = 0;
        uint8_t sasSataSsd = 0;
        uint8_t sasSataHdd = 0;
        adapter_->getSsdHddMixInVdAllowed(&ssdHdd);
        adapter_->getSasSataSsdMixInVdAllowed(&sasSataSsd);
        adapter_->getSasSataHddMixInVdAllowed(&sasSataHdd);
        driveMixRules_->init(ssdHdd, sasSataSsd, sasSataHdd);
    }
    return 0;
}

uint32_t SnapShotRaidManager::getAdapter(Adapter** out) {
    if (adapter_ == nullptr) {
        const uint32_t status = rmData()->getAdapter(&adapter_);
        if (status != 0) {
            adapter_ = nullptr;
            return status;
        }
    }
    *out = adapter_;
    return 0;
}

uint32_t SnapShotRaidManager::getConfig(RmCfg** out) {
    if (config_ == nullptr) {
        const uint32_t status = rmData()->getConfig(&config_);
        if (status != 0) {
            config_ = nullptr;
            return status;
        }
    }
    return handOut(config_, out);
}

// The old configuration and the new one link the same drives of the drive
// cache, and a configuration unlinks its drives when it is deleted: the old
// one goes first, so that the new links stay. Without a new one the
// snapshot is no longer loaded.
uint32_t SnapShotRaidManager::loadConfig(uint8_t* image) {
    delete config_;
    config_ = nullptr;
    RmCfg* built = nullptr;
    const uint32_t status = rmData()->buildConfig(image, &built);
    if (status != 0) return status;
    config_ = built;
    return 0;
}

uint32_t SnapShotRaidManager::getDiskGroupList(ArrayList<DiskGroup*>** out) {
    return config_ != nullptr ? handOut(config_->getDiskGroupList(), out) : kFailed;
}

uint32_t SnapShotRaidManager::getVdList(ArrayList<VirtualDisk*>** out) {
    return config_ != nullptr ? handOut(config_->getVdList(), out) : kFailed;
}

uint32_t SnapShotRaidManager::getArrayList(ArrayList<Array*>** out) {
    return config_ != nullptr ? handOut(config_->getArrayList(), out) : kFailed;
}

uint32_t SnapShotRaidManager::getSpareList(ArrayList<Spare*>** out) {
    return config_ != nullptr ? handOut(config_->getSpareList(), out) : kFailed;
}

// ---- Drives ----

// A drive of the snapshot that is not there (a missing member of an array)
// is passed over: asking it more would fail and leave that failure in the
// last status for the run's exit code. The data access answers for it.
PhysicalDevice* SnapShotRaidManager::getPd(uint16_t deviceId) {
    for (uint8_t i = 0; allPds_ != nullptr && i < allPds_->getCount(); ++i) {
        PhysicalDevice* pd = allPds_->get(i);
        uint16_t id = 0;
        if (!isPresent(pd)) continue;
        if (pd->getDeviceId(&id) != 0) break;
        if (id == deviceId) return pd;
    }
    return rmData()->getPd(deviceId);
}

PhysicalDevice* SnapShotRaidManager::getPdByEnclSlot(EnclSlotId* id) {
    if (id == nullptr) return nullptr;
    for (uint8_t i = 0; allPds_ != nullptr && i < allPds_->getCount(); ++i) {
        PhysicalDevice* pd = allPds_->get(i);
        uint8_t type = 0xFF;
        if (!isPresent(pd) || pd->getScsiDeviceType(&type) != 0 ||
            (type != kScsiTypeDisk && type != kScsiTypeTape))
            continue;
        uint16_t encl = 0;
        uint8_t slot = 0;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) break;
        if (encl == id->getEnclId() && slot == id->getSlot()) return pd;
    }
    return rmData()->getPdByEnclSlot(id);
}

uint32_t SnapShotRaidManager::pdListFor(ArrayList<PhysicalDevice*>* kept, ListRead read, bool ownsDrives,
                                        ArrayList<PhysicalDevice*>** out) {
    if (out == nullptr) return kFailed;
    if (isLoaded() && kept != nullptr) return handOut(kept, out);
    ArrayList<PhysicalDevice*>* made = nullptr;
    const uint32_t status = (rmData()->*read)(&made);
    if (status != 0) return status;
    if (made == nullptr) return kFailed;
    (ownsDrives ? madeDriveLists_ : madeLists_).push_back(made);
    *out = made;
    return 0;
}

// Without a snapshot the data access makes new drives for this list.
uint32_t SnapShotRaidManager::getPdList(ArrayList<PhysicalDevice*>** out) {
    return pdListFor(allPds_, &RmData::getPdList, true, out);
}

uint32_t SnapShotRaidManager::getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) {
    return pdListFor(unconfiguredPds_, &RmData::getUnconfiguredPdList, false, out);
}

uint32_t SnapShotRaidManager::getJbodPdList(ArrayList<PhysicalDevice*>** out) {
    return pdListFor(jbodPds_, &RmData::getJbodPdList, false, out);
}

uint32_t SnapShotRaidManager::getPdCount(uint16_t* out) { return rmData()->getPdCount(out); }

uint32_t SnapShotRaidManager::getForeignLockedPdCount(uint16_t* out) {
    return rmData()->getForeignLockedPdCount(out);
}

uint32_t SnapShotRaidManager::getEkmAttentionPdCount(uint16_t* out) {
    return rmData()->getEkmAttentionPdCount(out);
}

uint32_t SnapShotRaidManager::getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    return rmData()->getVdPdList(list, targetId);
}

// ---- Enclosures ----

uint32_t SnapShotRaidManager::getEnclosureCount(uint32_t* out) { return rmData()->getEnclosureCount(out); }

uint32_t SnapShotRaidManager::getEnclosureDeviceId(int32_t index, uint16_t* out) {
    return rmData()->getEnclosureDeviceId(index, out);
}

uint32_t SnapShotRaidManager::getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) {
    return rmData()->getEnclosureField13(enclosureDeviceId, out);
}

// A drive that is not there (a missing member of an array) is connected
// nowhere: it neither names the enclosure nor counts as a drive without one.
uint32_t SnapShotRaidManager::getSingleEnclosureId(uint16_t* out) {
    if (out == nullptr) return kFailed;
    uint32_t count = 0;
    if (getEnclosureCount(&count) != 0) return kFailed;
    if (count == 0) {
        *out = kNoEnclosure;
        return 0;
    }
    if (count > 1) return kSeveralEnclosures;
    if (!isLoaded()) refresh();
    bool seen = false;
    uint16_t last = kNoEnclosure;
    for (uint8_t i = 0; allPds_ != nullptr && i < allPds_->getCount(); ++i) {
        PhysicalDevice* pd = allPds_->get(i);
        uint16_t encl = kNoEnclosure;
        if (!isPresent(pd) || pd->getEnclDeviceId(&encl) != 0) continue;
        if (encl == kNoEnclosure) return kDriveWithoutEnclosure;
        last = encl;
        seen = true;
    }
    if (seen) {
        *out = last;
        return 0;
    }
    return getEnclosureDeviceId(0, out) != 0 ? kFailed : 0;
}

// ---- Virtual drives ----

// The caller keeps its id (completed in place) whichever way the drive is
// found, and never owns the drive: one of the configuration belongs to it,
// one the data access makes is kept here until the next refresh.
uint32_t SnapShotRaidManager::getVirtualDisk(VdId* id, VirtualDisk** out) {
    if (id == nullptr || out == nullptr) return kFailed;
    ArrayList<VirtualDisk*>* vds = config_ != nullptr ? config_->getVdList() : nullptr;
    for (uint8_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        auto* vdId = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (vdId == nullptr) break;
        if (vdId->getTargetId() != id->getTargetId()) continue;
        const uint32_t status = rmData()->completeVdId(id, &vd, 1);
        *out = vd;
        return status;
    }

    VirtualDisk* made = nullptr;
    if (rmData()->getVirtualDisk(id, &made) != 0 || made == nullptr) return kFailed;
    madeVds_.push_back(made);
    *out = made;
    return 0;
}

uint32_t SnapShotRaidManager::getVdCount(uint8_t* out) { return rmData()->getVdCount(out); }

bool SnapShotRaidManager::isVdInConfig(uint8_t targetId, uint8_t refresh) {
    return rmData()->isVdInConfig(targetId, refresh);
}

uint32_t SnapShotRaidManager::sortVdList(ArrayList<VirtualDisk*>* list) { return rmData()->sortVdList(list); }

uint32_t SnapShotRaidManager::getLdListQuery(uint8_t** out) { return rmData()->getLdListQuery(out); }

uint32_t SnapShotRaidManager::getSsdCacheVdCount(uint8_t* out) { return rmData()->getSsdCacheVdCount(out); }

uint32_t SnapShotRaidManager::getSsdCacheVdState(uint8_t* out) { return rmData()->getSsdCacheVdState(out); }

bool SnapShotRaidManager::touchAllVds() { return rmData()->touchAllVds(); }

// ---- The last status ----

// A driver error is the system's error code with a mark in its low byte;
// one whose code fits that byte would read as success once the byte is
// cleared, so it is reported as a plain failure.
uint32_t SnapShotRaidManager::takeLastFirmwareStatus() {
    const uint32_t word = takeLastStatus();
    if (word == 0) return 0;
    if ((word & 0x00FF0000u) != (kFirmwareStatusBase & 0x00FF0000u)) {
        const uint32_t driverError = word & ~0xFFu;
        return driverError != 0 ? driverError : kFailed;
    }
    return word & 0xFFFFu;
}

uint32_t SnapShotRaidManager::saveConfig(const char* fileName) { return rmData()->saveConfig(fileName); }

uint32_t SnapShotRaidManager::restoreConfig(const char* fileName) {
    return rmData()->restoreConfig(fileName);
}
