// A controller's firmware data access over its firmware lists (CbxData):
// drive objects made once per device id and shared through a drive cache
// until the next clearCache, the adapter, the enclosure list, the virtual
// drives, and the configuration image turned into configuration objects.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/ArrayList.h"
#include "raid/RaidElement.h"
#include "raid/RaidElementData.h"
#include "raid/RaidElementFactory.h"
#include "raid/RmData.h"

class Array;
class CbxData;

class RmDataCbx : public RmData {
public:
    // The creator the data factory holds: null when memory runs out or the
    // controller's list cache cannot be had.
    static RmData* create(Controller* controller);

    ~RmDataCbx() override;

    PhysicalDevice* getPd(uint16_t deviceId) override;
    PhysicalDevice* getPdByEnclSlot(EnclSlotId* id) override;
    uint32_t clearCache() override;
    uint32_t getAdapter(Adapter** out) override;
    uint32_t getDeviceList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getJbodPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getPdCount(uint16_t* out) override;
    uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) override;
    uint32_t getEnclosureCount(uint32_t* out) override;
    uint32_t getEnclosureDeviceId(int32_t index, uint16_t* out) override;
    uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) override;
    uint32_t getForeignLockedPdCount(uint16_t* out) override;
    uint32_t getEkmAttentionPdCount(uint16_t* out) override;

    // The ids handed in are VdIdCbx; any other kind is refused (kFailed).
    uint32_t completeVdId(VdId* id, VirtualDisk** unused, uint8_t enable) override;
    // The caller keeps `id` (completed in place); the new drive holds a copy.
    uint32_t getVirtualDisk(VdId* id, VirtualDisk** out) override;
    uint32_t getVdCount(uint8_t* out) override;
    bool isVdInConfig(uint8_t targetId, uint8_t refresh) override;
    uint32_t sortVdList(ArrayList<VirtualDisk*>* list) override;
    uint32_t getLdListQuery(uint8_t** out) override;
    uint32_t getSsdCacheVdCount(uint8_t* out) override;
    uint32_t getSsdCacheVdState(uint8_t* out) override;
    bool touchAllVds() override;

    uint32_t getConfig(RmCfg** out) override;
    // The image is read up to the size its header gives.
    uint32_t buildConfig(uint8_t* image, RmCfg** out) override;
    uint32_t isConfigPossible(uint8_t* out) override;
    uint32_t isVdAddPossible(DiskGroup* diskGroup, uint8_t* out) override;

    // The file holds the cached configuration: a caller that wants the
    // firmware's of the moment refreshes first.
    uint32_t saveConfig(const char* fileName) override;
    // Everything the file names is checked before anything is sent: the
    // file itself, then that every member and spare it names is present;
    // only then are the members spun up and the configuration added, then
    // the properties written with the controller's current sequence number.
    uint32_t restoreConfig(const char* fileName) override;

    uint32_t spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists, uint32_t* result,
                          uint32_t* count) override;
    uint32_t clearConfig(uint8_t force) override;
    uint32_t deleteVirtualDisk(VdId* vdId, uint8_t skipOsUpdate, uint8_t option) override;
    uint32_t addVdOnFreeSpace(UnConfiguredVd* planner) override;
    uint32_t addVdOnFreshPds(UnConfiguredVd* planner) override;
    uint32_t createNewVirtualDisk(VirtualDisk** out, uint8_t raidLevel, uint8_t stripSize,
                                  uint8_t currentCachePolicy, uint8_t defaultCachePolicy,
                                  uint8_t encryptionType) override;
    uint32_t addConfigFromDrives(ConfigFromDrivesRequest* request) override;
    uint32_t addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                              const SpannedSizeRequest* sizeRequest) override;

    // The steps of the additions. The composers hand out a new image (the
    // caller frees it with vxFree, also after a failure) with one logical
    // drive and an array record per array or span; the planner gets the new
    // drive's id.
    uint32_t composeCachePolicy(UnConfiguredVd* planner, uint8_t* out);
    // Whether the controller keeps the target id for something other than a
    // virtual drive (a snapshot view, an SSD cache).
    bool isTargetIdTaken(uint8_t targetId);
    uint32_t composeVdOnFreeSpace(UnConfiguredVd* planner, uint8_t** image);
    uint32_t composeVdOnFreshPds(UnConfiguredVd* planner, uint8_t** image);

    uint32_t getForeignConfigCount() override;
    uint32_t getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview) override;
    uint32_t importForeignConfig(uint8_t index) override;
    uint32_t clearForeignConfig(uint8_t index) override;
    uint32_t getForeignPdsOutsideConfig(ArrayList<PhysicalDevice*>* list) override;

    uint32_t takeSnapshot(uint32_t mailboxWord, void* buffer, uint32_t length) override;
    uint32_t getSnapshotMapping(uint8_t targetId, uint8_t** out) override;
    uint32_t setSnapshotInfo(uint8_t targetId, void* buffer) override;
    uint32_t getSnapshotRepositoryInfo(uint8_t** out) override;

    uint32_t getCacheAssociationList(uint8_t** out, uint8_t mailboxByte) override;
    uint32_t setCacheAssociation(uint8_t targetId, int8_t add) override;
    uint32_t isCacheAssociated(uint8_t targetId, uint8_t* out) override;

    // The configuration objects of an image (of the controller's own
    // configuration, or, with `foreign` 1, of a foreign one, whose member
    // drives then record their state in that configuration). Only the first
    // `length` bytes are read; without a length, the size the header gives.
    // On failure nothing is handed out, everything made is deleted and no
    // drive names a deleted array or spare.
    uint32_t buildConfigObjects(uint8_t* image, RmCfg** out, uint8_t foreign);
    uint32_t buildConfigObjects(uint8_t* image, uint32_t length, RmCfg** out, uint8_t foreign);

private:
    RmDataCbx(Controller* controller, CbxData* data) : RmData(controller), data_(data) {}
    template <class T, class... Args>
    friend T* vxNew(Args&&... args);

    // The element the factory makes around `data` (which it then owns), or
    // null with `data` deleted.
    template <class Element>
    Element* makeElement(uint8_t kind, RaidElementData* data) {
        RaidElement* element = RaidElementFactory::getInstance()->create(kind, data, getController());
        auto* made = dynamic_cast<Element*>(element);
        if (made == nullptr) {
            delete element;
            if (element == nullptr) delete data;
        }
        return made;
    }

    // A new drive object for one device (not cached).
    PhysicalDevice* makePd(uint8_t enclIndex, uint8_t slot, uint16_t deviceId, uint16_t enclDeviceId);
    // A new list of new drive objects, of drives only or of every device.
    uint32_t makeDeviceList(bool drivesOnly, ArrayList<PhysicalDevice*>** out);
    // Adds a new drive to the drive cache and hands it out; null (and the
    // drive deleted) when the cache cannot hold it.
    PhysicalDevice* keep(PhysicalDevice* pd);
    void indexPdCache();
    // Makes the drive cache when there is none yet.
    uint32_t ensurePdCache();
    uint32_t loadEnclosureList();
    uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length);
    // Reads `length` bytes into a new zeroed buffer handed out through
    // `out`; a failed read frees it.
    uint32_t readAllocated(uint32_t opcode, uint32_t mbox0, uint64_t length, uint8_t** out);

    // The steps of a configuration build, over what it has made so far.
    struct ConfigParts;
    uint32_t addConfigVd(ConfigParts& parts, uint32_t index, uint8_t* ld, uint8_t foreign);
    uint32_t addConfigArray(ConfigParts& parts, uint16_t ref, uint8_t foreign, Array** out);
    DiskGroup* makeDiskGroup(ConfigParts& parts);
    uint32_t addConfigSpare(ConfigParts& parts, uint8_t* record);
    // Counts the devices secured by a foreign key and locked (and, with
    // `needsEkm`, waiting for the external key manager).
    uint32_t countSecuredPds(bool needsEkm, uint16_t* out);
    // Walks the information of every virtual drive: the number of SSD cache
    // volumes, and whether one of them caches writes.
    uint32_t scanSsdCacheVds(bool stopAtWriteBack, uint8_t* count, bool* writeBack);

    // The first target id that neither a virtual drive of the cached
    // configuration nor the controller uses, given to the planner as the new
    // drive's id.
    uint32_t chooseTargetId(UnConfiguredVd* planner, uint8_t* out);
    uint32_t putCommonLdFields(UnConfiguredVd* planner, uint8_t* ld, uint8_t targetId, uint8_t perSpan,
                               uint8_t spans);
    uint32_t addComposed(UnConfiguredVd* planner, bool onFreshPds);

    // Drives whose spin-up request failed, sent again by the next request
    // (full device ids, so that no drive is mistaken for another).
    static constexpr uint32_t kSpinUpCapacity = 256;
    uint32_t pendingSpinUps_ = 0;
    uint16_t pendingSpinUpIds_[kSpinUpCapacity] = {};

    CbxData* data_;
    ArrayList<PhysicalDevice*>* pdCache_ = nullptr;
    // The drives of the cache by device id: a lookup per member or list
    // entry costs the same whatever the number of drives.
    std::unordered_map<uint16_t, PhysicalDevice*> pdById_;
    uint8_t* enclosureList_ = nullptr;
};
