/*
 * Keeps one manager per controller in a process-wide registry and passes firmware requests on to
 * the data access each manager owns. getInstance searches the registry by controller pointer; on a
 * miss it creates the RmData, wraps it in a SnapShotRaidManager and appends that. The forwarding
 * methods return the data access's status and leave out-parameters to it, and the virtual ones are
 * defaults a subclass may override. deleteAll ends the managers' lives, while forgetRegistrations
 * also makes the next request fill the factories again.
 */
#include "raid/RaidManager.h"

#include "core/VxAlloc.h"
#include "raid/RaidCreators.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "raid/SnapShotRaidManager.h"

namespace {

// The registry: one manager per controller for the whole run. The factories
// are filled on the first request of the run.
struct Registry {
    RaidManager* managers[RaidManager::kRegistryCapacity] = {};
    uint32_t count = 0;
    bool initialized = false;
};

// Built on the first call, so it does not depend on the initialization order of other translation
// units' globals.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Runs after the subclass destructor, which can therefore still use rmData().
RaidManager::~RaidManager() { delete rmData_; }

RaidManager* RaidManager::getInstance(Controller* controller) {
    Registry& r = registry();
    // The factories must be filled before the create call below asks one of them for a data
    // access.
    if (!r.initialized) {
        r = Registry{};
        registerRaidCreators();
        r.initialized = true;
    }
    for (uint32_t i = 0; i < r.count; ++i)
        if (r.managers[i] != nullptr && r.managers[i]->getController() == controller) return r.managers[i];
    // A full registry refuses the controller rather than write past its end;
    // the command reports that it could not get the RAID manager.
    if (r.count >= kRegistryCapacity) return nullptr;
    RmData* data = RmDataFactory::getInstance()->create(controller);
    if (data == nullptr) return nullptr;
    // The manager owns `data` only once it has been constructed, so a failed allocation leaves the
    // delete to this function.
    RaidManager* manager = vxNew<SnapShotRaidManager>(data, controller);
    if (manager == nullptr) {
        delete data;
        return nullptr;
    }
    // Stored only after both objects exist: a failed request leaves the count alone and the next
    // one tries again. With two managers held, the new one takes slot 2 and the count becomes 3.
    r.managers[r.count++] = manager;
    return manager;
}

// Every pointer getInstance handed out dangles afterwards. `initialized` stays set, so a later
// request makes a new manager from slot 0 without registering the creators again.
void RaidManager::deleteAll() {
    Registry& r = registry();
    for (uint32_t i = 0; i < r.count; ++i) {
        delete r.managers[i];
        r.managers[i] = nullptr;
    }
    r.count = 0;
}

// The managers go first because getInstance, finding the flag cleared, overwrites the registry
// without deleting what its slots point to.
void RaidManager::forgetRegistrations() {
    deleteAll();
    registry().initialized = false;
}

uint32_t RaidManager::getForeignConfigCount() { return rmData_->getForeignConfigCount(); }
uint32_t RaidManager::getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview) {
    return rmData_->getForeignConfig(out, index, preview);
}
uint32_t RaidManager::importForeignConfig(uint8_t index) { return rmData_->importForeignConfig(index); }
uint32_t RaidManager::clearForeignConfig(uint8_t index) { return rmData_->clearForeignConfig(index); }
uint32_t RaidManager::getForeignPdsOutsideConfig(ArrayList<PhysicalDevice*>* list) {
    return rmData_->getForeignPdsOutsideConfig(list);
}
uint32_t RaidManager::takeSnapshot(uint32_t mailboxWord, void* buffer, uint32_t length) {
    return rmData_->takeSnapshot(mailboxWord, buffer, length);
}
uint32_t RaidManager::getSnapshotMapping(uint8_t targetId, uint8_t** out) {
    return rmData_->getSnapshotMapping(targetId, out);
}
// getViewInfo calls this method, so an override changes both.
uint32_t RaidManager::setSnapshotInfo(uint8_t targetId, void* buffer) {
    return rmData_->setSnapshotInfo(targetId, buffer);
}
uint32_t RaidManager::getSnapshotRepositoryInfo(uint8_t** out) {
    return rmData_->getSnapshotRepositoryInfo(out);
}
uint32_t RaidManager::getCacheAssociationList(uint8_t** out, uint8_t mailboxByte) {
    return rmData_->getCacheAssociationList(out, mailboxByte);
}
uint32_t RaidManager::createNewVirtualDisk(VirtualDisk** out, uint8_t raidLevel, uint8_t stripSize,
                                           uint8_t currentCachePolicy, uint8_t defaultCachePolicy,
                                           uint8_t encryptionType) {
    return rmData_->createNewVirtualDisk(out, raidLevel, stripSize, currentCachePolicy, defaultCachePolicy,
                                         encryptionType);
}
uint32_t RaidManager::addConfigFromDrives(ConfigFromDrivesRequest* request) {
    return rmData_->addConfigFromDrives(request);
}
uint32_t RaidManager::addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                       const SpannedSizeRequest* sizeRequest) {
    return rmData_->addSpannedConfig(planned, lists, sizeRequest);
}
uint32_t RaidManager::spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists, uint32_t* spunUp,
                                   uint32_t* spunDown) {
    return rmData_->spinUpDrives(lists, spunUp, spunDown);
}
uint32_t RaidManager::addVdOnFreshPds(UnConfiguredVd* planner) { return rmData_->addVdOnFreshPds(planner); }
uint32_t RaidManager::addVdOnFreeSpace(UnConfiguredVd* planner) { return rmData_->addVdOnFreeSpace(planner); }
uint32_t RaidManager::clearConfig(uint8_t force) { return rmData_->clearConfig(force); }
uint32_t RaidManager::deleteVirtualDisk(VdId* vdId, uint8_t skipOsUpdate, uint8_t option) {
    return rmData_->deleteVirtualDisk(vdId, skipOsUpdate, option);
}
uint32_t RaidManager::setCacheAssociation(uint8_t targetId, int8_t add) {
    return rmData_->setCacheAssociation(targetId, add);
}
uint32_t RaidManager::isCacheAssociated(uint8_t targetId, uint8_t* out) {
    return rmData_->isCacheAssociated(targetId, out);
}

// Not virtual, so a subclass cannot intercept it; the result goes straight to the caller and the
// manager keeps no pointer to it.
uint32_t RaidManager::buildConfig(uint8_t* image, RmCfg** out) { return rmData_->buildConfig(image, out); }
