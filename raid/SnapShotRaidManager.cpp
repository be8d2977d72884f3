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
