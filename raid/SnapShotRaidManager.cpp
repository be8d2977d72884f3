#include "raid/SnapShotRaidManager.h"

#include "core/Result.h"
#include "raid/Adapter.h"
#include "raid/DriveMixRules.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmData.h"

SnapShotRaidManager::~SnapShotRaidManager() { dropSnapshot(); }

void SnapShotRaidManager::dropSnapshot() {
    delete allPds_;
    allPds_ = nullptr;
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
    // The mixing rules are built from the first refresh's permissions; a
    // permission that cannot be read counts as refused.
    driveMixRules_ = DriveMixRules::getInstance(getController());
    if (driveMixRules_ != nullptr) {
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

PhysicalDevice* SnapShotRaidManager::getPd(uint16_t deviceId) {
    if (allPds_ != nullptr) {
        for (uint8_t i = 0; i < allPds_->getCount(); ++i) {
            PhysicalDevice* pd = allPds_->get(i);
            uint16_t id = 0;
            if (pd->getDeviceId(&id) != 0) break;
            if (id == deviceId) return pd;
        }
    }
    return rmData()->getPd(deviceId);
}

uint32_t SnapShotRaidManager::getPdList(ArrayList<PhysicalDevice*>** out) {
    if (allPds_ != nullptr) {
        *out = allPds_;
        return 0;
    }
    return rmData()->getPdList(out);
}

// Answered from the configuration once the snapshot holds one.
uint32_t SnapShotRaidManager::getVdList(ArrayList<VirtualDisk*>** /*out*/) { return kFailed; }

uint32_t SnapShotRaidManager::getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    return rmData()->getVdPdList(list, targetId);
}

uint32_t SnapShotRaidManager::getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) {
    return rmData()->getEnclosureField13(enclosureDeviceId, out);
}

// Not built yet.
uint32_t SnapShotRaidManager::getConfig(RmCfg** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::loadConfig(uint8_t* /*image*/) { return kFailed; }
uint32_t SnapShotRaidManager::getDiskGroupList(ArrayList<DiskGroup*>** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getArrayList(ArrayList<Array*>** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getSpareList(ArrayList<Spare*>** /*out*/) { return kFailed; }
PhysicalDevice* SnapShotRaidManager::getPdByEnclSlot(EnclSlotId* /*id*/) { return nullptr; }
uint32_t SnapShotRaidManager::getUnconfiguredPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getJbodPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getConfigurablePdList(ArrayList<PhysicalDevice*>** /*out*/, bool /*sataOnly*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::getPdCount(uint16_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getForeignLockedPdCount(uint16_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getEkmAttentionPdCount(uint16_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getEnclosureCount(uint32_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getEnclosureDeviceId(int32_t /*index*/, uint16_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getSingleEnclosureId(uint16_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getVirtualDisk(VdId* /*id*/, VirtualDisk** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getVdCount(uint8_t* /*out*/) { return kFailed; }
bool SnapShotRaidManager::isVdInConfig(uint8_t /*targetId*/, uint8_t /*refresh*/) { return false; }
uint32_t SnapShotRaidManager::sortVdList(ArrayList<VirtualDisk*>* /*list*/) { return kFailed; }
uint32_t SnapShotRaidManager::getLdListQuery(uint8_t** /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getSsdCacheVdCount(uint8_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::getSsdCacheVdState(uint8_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::isConfigPossible(uint8_t* /*possible*/, uint8_t* /*nonPiDriveSeen*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::isVdAddPossible(DiskGroup* /*diskGroup*/, uint8_t* /*possible*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::isConfigurable(PhysicalDevice* /*pd*/, uint8_t* /*out*/) { return kFailed; }
uint32_t SnapShotRaidManager::canBeDedicatedSpare(PhysicalDevice* /*pd*/, Array* /*array*/,
                                                  uint8_t* /*out*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::canBeSpareFor(Spare* /*spare*/, Array* /*array*/, uint8_t* /*out*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::canReplaceDrive(PhysicalDevice* /*a*/, PhysicalDevice* /*b*/,
                                              uint8_t* /*out*/) {
    return kFailed;
}
bool SnapShotRaidManager::isDriveMixAllowed(PhysicalDevice* /*a*/, PhysicalDevice* /*b*/) { return false; }
bool SnapShotRaidManager::isDriveKindCompatible(PhysicalDevice* /*pd*/,
                                                ArrayList<PhysicalDevice*>* /*list*/) {
    return false;
}
uint32_t SnapShotRaidManager::findDiskGroupForSpans(ArrayList<ArrayList<PhysicalDevice*>*>* /*spans*/,
                                                    DiskGroup** /*out*/) {
    return kFailed;
}
uint32_t SnapShotRaidManager::takeLastFirmwareStatus() { return kFailed; }
