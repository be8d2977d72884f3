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

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

RaidManager::~RaidManager() { delete rmData_; }

RaidManager* RaidManager::getInstance(Controller* controller) {
    Registry& r = registry();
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
    RaidManager* manager = vxNew<SnapShotRaidManager>(data, controller);
    if (manager == nullptr) {
        delete data;
        return nullptr;
    }
    r.managers[r.count++] = manager;
    return manager;
}

void RaidManager::deleteAll() {
    Registry& r = registry();
    for (uint32_t i = 0; i < r.count; ++i) {
        delete r.managers[i];
        r.managers[i] = nullptr;
    }
    r.count = 0;
}

void RaidManager::forgetRegistrations() {
    deleteAll();
    registry().initialized = false;
}
