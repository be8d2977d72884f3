// The RAID manager over a snapshot of its controller: the adapter, the
// unconfigured, JBOD and member drives and the configuration, rebuilt by
// every refresh, answer the questions they can; the planning checks are made
// here (raid/SnapShotRaidManagerPlanning.cpp); the rest goes to the
// controller's firmware data access.
//
// Nothing the manager hands out belongs to the caller, except the list of
// getConfigurablePdList: what the snapshot holds, and what the data access
// makes for a question the snapshot cannot answer (a virtual drive outside
// the configuration, a drive list without a snapshot), is kept by the
// manager until the next refresh. A caller could not tell the two apart.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ArrayList.h"
#include "raid/RaidManager.h"

class DriveMixRules;

class SnapShotRaidManager : public RaidManager {
public:
    // Takes ownership of `rmData`.
    SnapShotRaidManager(RmData* rmData, Controller* controller) : RaidManager(rmData, controller) {}
    ~SnapShotRaidManager() override;

    uint32_t refresh() override;
    uint32_t getAdapter(Adapter** out) override;
    uint32_t getConfig(RmCfg** out) override;
    uint32_t loadConfig(uint8_t* image) override;
    uint32_t getDiskGroupList(ArrayList<DiskGroup*>** out) override;
    uint32_t getVdList(ArrayList<VirtualDisk*>** out) override;
    uint32_t getArrayList(ArrayList<Array*>** out) override;
    uint32_t getSpareList(ArrayList<Spare*>** out) override;
    PhysicalDevice* getPd(uint16_t deviceId) override;
    PhysicalDevice* getPdByEnclSlot(EnclSlotId* id) override;
    uint32_t getPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getJbodPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getConfigurablePdList(ArrayList<PhysicalDevice*>** out, bool sataOnly) override;
    uint32_t getPdCount(uint16_t* out) override;
    uint32_t getForeignLockedPdCount(uint16_t* out) override;
    uint32_t getEkmAttentionPdCount(uint16_t* out) override;
    uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) override;
    uint32_t getEnclosureCount(uint32_t* out) override;
    uint32_t getEnclosureDeviceId(int32_t index, uint16_t* out) override;
    uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) override;
    uint32_t getSingleEnclosureId(uint16_t* out) override;
    uint32_t getVirtualDisk(VdId* id, VirtualDisk** out) override;
    uint32_t getVdCount(uint8_t* out) override;
    bool isVdInConfig(uint8_t targetId, uint8_t refresh) override;
    uint32_t sortVdList(ArrayList<VirtualDisk*>* list) override;
    uint32_t getLdListQuery(uint8_t** out) override;
    uint32_t getSsdCacheVdCount(uint8_t* out) override;
    uint32_t getSsdCacheVdState(uint8_t* out) override;
    bool touchAllVds() override;
    uint32_t isConfigPossible(uint8_t* possible, uint8_t* nonPiDriveSeen) override;
    uint32_t isVdAddPossible(DiskGroup* diskGroup, uint8_t* possible) override;
    uint32_t isConfigurable(PhysicalDevice* pd, uint8_t* out) override;
    uint32_t canBeDedicatedSpare(PhysicalDevice* pd, Array* array, uint8_t* out) override;
    uint32_t canBeSpareFor(Spare* spare, Array* array, uint8_t* out) override;
    uint32_t canReplaceDrive(PhysicalDevice* a, PhysicalDevice* b, uint8_t* out) override;
    bool isDriveMixAllowed(PhysicalDevice* a, PhysicalDevice* b) override;
    bool isDriveKindCompatible(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list) override;
    uint32_t findDiskGroupForSpans(ArrayList<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out) override;
    uint32_t saveConfig(const char* fileName) override;
    uint32_t restoreConfig(const char* fileName) override;
    uint32_t takeLastFirmwareStatus() override;
    // Read once per manager; a failed read is tried again at the next call,
    // and an import or clear that succeeds makes the next call read again.
    uint32_t getForeignConfigCount() override;
    uint32_t getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview) override;
    uint32_t importForeignConfig(uint8_t index) override;
    uint32_t clearForeignConfig(uint8_t index) override;

private:
    // kFailed when the controller cannot import all foreign configurations
    // at once and `index` asks for all of them.
    uint32_t checkImportAll(uint8_t index);

    // Whether the drive answers: a missing member of an array does not, and
    // asking it more would leave its failure in the last status.
    static bool isPresent(PhysicalDevice* pd);
    // Forgets the snapshot and what was kept for callers: the configuration
    // first, then the lists (without the drives of the drive cache).
    void dropSnapshot();
    // The snapshot counts as loaded while it holds a configuration.
    bool isLoaded() const { return config_ != nullptr; }
    using ListRead = uint32_t (RmData::*)(ArrayList<PhysicalDevice*>**);
    // The snapshot's list `kept` while the snapshot is loaded; else the one
    // `read` makes, kept until the next refresh (with its drives when
    // `ownsDrives`).
    uint32_t pdListFor(ArrayList<PhysicalDevice*>* kept, ListRead read, bool ownsDrives,
                       ArrayList<PhysicalDevice*>** out);
    // The virtual drives' common limit check of the two "possible" checks:
    // 0 when another virtual drive fits the controller.
    uint32_t checkVdLimit(uint8_t* atLimit);
    // The layout check of findDiskGroupForSpans.
    uint32_t checkSpanLayout(ArrayList<ArrayList<PhysicalDevice*>*>* spans, DiskGroup* diskGroup);

    DriveMixRules* driveMixRules_ = nullptr;
    uint32_t foreignConfigCount_ = 0xFFFFFFFF;
    Adapter* adapter_ = nullptr;
    // Every drive of the snapshot: the unconfigured, the JBOD and the array
    // members in array order (the list is owned, the drives are not).
    ArrayList<PhysicalDevice*>* allPds_ = nullptr;
    RmCfg* config_ = nullptr;
    ArrayList<PhysicalDevice*>* unconfiguredPds_ = nullptr;
    ArrayList<PhysicalDevice*>* jbodPds_ = nullptr;

    // What the data access made for callers, deleted at the next refresh.
    std::vector<VirtualDisk*> madeVds_;
    std::vector<ArrayList<PhysicalDevice*>*> madeLists_;       // drives of the drive cache
    std::vector<ArrayList<PhysicalDevice*>*> madeDriveLists_;  // drives made with the list
};
