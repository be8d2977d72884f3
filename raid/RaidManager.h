// The entry point of a controller's RAID model: one manager per controller
// for the whole run, kept in a process-wide registry. A command asks its
// controller's manager for the adapter, the drives, the virtual drives and
// the configuration; the manager answers from a snapshot that `refresh`
// rebuilds, and forwards everything else to the controller's firmware data
// access (RmData).
//
// Results: 0, kFailed, or the firmware status of the command that failed.
// Out-parameters are written only on success.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/ComposeRequests.h"

class Adapter;
class Array;
class Controller;
class DiskGroup;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class RmData;
class Spare;
class UnConfiguredVd;
class VdId;
class VirtualDisk;

class RaidManager {
public:
    // As many managers as one run can hold.
    static constexpr uint32_t kRegistryCapacity = 32;

    // The controller's manager, made on its first request (the element and
    // data factories are filled on the first call); null when its data
    // access cannot be made or the registry is full.
    static RaidManager* getInstance(Controller* controller);
    // Destroys every manager (the end of a run).
    static void deleteAll();
    // Destroys every manager and lets the next request fill the factories
    // again, as at the start of a run (before each test).
    static void forgetRegistrations();

    virtual ~RaidManager();
    RaidManager(const RaidManager&) = delete;
    RaidManager& operator=(const RaidManager&) = delete;

    Controller* getController() const { return controller_; }

    // ---- Snapshot ----
    // Rebuilds the snapshot: every cached firmware structure and drive
    // object is dropped and read again; then the adapter, the unconfigured
    // and JBOD drives and the configuration. Only a failure to read the
    // adapter is returned; what else fails stays empty.
    virtual uint32_t refresh() = 0;
    // The adapter, kept by the manager until the next refresh.
    virtual uint32_t getAdapter(Adapter** out) = 0;
    // The configuration (read when none is kept), kept by the manager.
    virtual uint32_t getConfig(RmCfg** out) = 0;
    // Makes the configuration of `image` the manager's; the caller keeps
    // the image valid while it is in use.
    virtual uint32_t loadConfig(uint8_t* image) = 0;
    // The configuration objects of `image`, which the manager does not keep
    // (the caller owns them); the image must stay valid while they are used.
    uint32_t buildConfig(uint8_t* image, RmCfg** out);
    // The lists of the kept configuration; kFailed without one.
    virtual uint32_t getDiskGroupList(ArrayList<DiskGroup*>** out) = 0;
    virtual uint32_t getVdList(ArrayList<VirtualDisk*>** out) = 0;
    virtual uint32_t getArrayList(ArrayList<Array*>** out) = 0;
    virtual uint32_t getSpareList(ArrayList<Spare*>** out) = 0;

    // ---- Drives ----
    // The drive object of a device id (kept by the manager or the data layer
    // until the next refresh); null only when it cannot be made or kept.
    virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
    // The drive at an enclosure and slot, or null.
    virtual PhysicalDevice* getPdByEnclSlot(EnclSlotId* id) = 0;
    // Every drive: the unconfigured, the JBOD and the array members. The
    // three lists are the manager's until the next refresh, also those it
    // gets from the data layer when it holds no snapshot: never delete them.
    virtual uint32_t getPdList(ArrayList<PhysicalDevice*>** out) = 0;
    virtual uint32_t getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) = 0;
    virtual uint32_t getJbodPdList(ArrayList<PhysicalDevice*>** out) = 0;
    // The unconfigured-good drives (SATA ones only when asked), smallest
    // first, in a new list the caller deletes (not its drives); 0x0C when
    // there is none.
    virtual uint32_t getConfigurablePdList(ArrayList<PhysicalDevice*>** out, bool sataOnly) = 0;
    virtual uint32_t getPdCount(uint16_t* out) = 0;
    virtual uint32_t getForeignLockedPdCount(uint16_t* out) = 0;
    virtual uint32_t getEkmAttentionPdCount(uint16_t* out) = 0;
    // Appends the member drives of the virtual drive with `targetId` to
    // `list`, in span and row order.
    virtual uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) = 0;

    // ---- Enclosures ----
    virtual uint32_t getEnclosureCount(uint32_t* out) = 0;
    // The caller keeps `index` below the count.
    virtual uint32_t getEnclosureDeviceId(int32_t index, uint16_t* out) = 0;
    // The byte at +13 of the enclosure-list entry of `enclosureDeviceId`;
    // `out` unchanged when no entry has that id.
    virtual uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) = 0;
    // 0 with the id of the one enclosure (0xFFFF when there is none), 1
    // when there are several (`out` unchanged), 2 when a drive is connected
    // without an enclosure.
    virtual uint32_t getSingleEnclosureId(uint16_t* out) = 0;

    // ---- Virtual drives ----
    // The virtual drive with the target id of `id` (whose missing sequence
    // number is filled in); kept by the manager until the next refresh. The
    // caller keeps `id`.
    virtual uint32_t getVirtualDisk(VdId* id, VirtualDisk** out) = 0;
    virtual uint32_t getVdCount(uint8_t* out) = 0;
    virtual bool isVdInConfig(uint8_t targetId, uint8_t refresh) = 0;
    virtual uint32_t sortVdList(ArrayList<VirtualDisk*>* list) = 0;
    // A new buffer the caller frees with vxFree.
    virtual uint32_t getLdListQuery(uint8_t** out) = 0;
    virtual uint32_t getSsdCacheVdCount(uint8_t* out) = 0;
    virtual uint32_t getSsdCacheVdState(uint8_t* out) = 0;
    // Reads the first block of every virtual drive; true when one (or the
    // list) could not be read.
    virtual bool touchAllVds() = 0;

    // ---- Planning checks (answers in the out-parameters, 1 yes, 0 no) ----
    // isConfigPossible answers this status when no drive is unconfigured good.
    static constexpr uint32_t kNoGoodDrive = 0x0B;
    virtual uint32_t isConfigPossible(uint8_t* possible, uint8_t* nonPiDriveSeen) = 0;
    virtual uint32_t isVdAddPossible(DiskGroup* diskGroup, uint8_t* possible) = 0;
    virtual uint32_t isConfigurable(PhysicalDevice* pd, uint8_t* out) = 0;
    virtual uint32_t canBeDedicatedSpare(PhysicalDevice* pd, Array* array, uint8_t* out) = 0;
    virtual uint32_t canBeSpareFor(Spare* spare, Array* array, uint8_t* out) = 0;
    // May drive `b` take the place of drive `a`; always 0.
    virtual uint32_t canReplaceDrive(PhysicalDevice* a, PhysicalDevice* b, uint8_t* out) = 0;
    virtual bool isDriveMixAllowed(PhysicalDevice* a, PhysicalDevice* b) = 0;
    // May `pd` join the present drives of `list`.
    virtual bool isDriveKindCompatible(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list) = 0;
    // The disk group that spans of drives (one list per span) describe:
    // null for a new one. Non-zero: which rule the spans break.
    virtual uint32_t findDiskGroupForSpans(ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                           DiskGroup** out) = 0;

    // ---- Saved configuration (forwarded to the data access) ----
    virtual uint32_t saveConfig(const char* fileName) = 0;
    virtual uint32_t restoreConfig(const char* fileName) = 0;

    // ---- Composers beside the planners (forwarded to the data access) ----
    virtual uint32_t createNewVirtualDisk(VirtualDisk** out, uint8_t raidLevel, uint8_t stripSize,
                                          uint8_t currentCachePolicy, uint8_t defaultCachePolicy,
                                          uint8_t encryptionType);
    virtual uint32_t addConfigFromDrives(ConfigFromDrivesRequest* request);
    virtual uint32_t addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                      const SpannedSizeRequest* sizeRequest);

    // ---- Adding virtual drives (forwarded to the data access) ----
    // Spins up the listed drives that are spun down: `spunDown` gets the
    // number sent on a first call, `spunUp` the firmware's count (RmData).
    virtual uint32_t spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists, uint32_t* spunUp,
                                  uint32_t* spunDown);
    // The planned drive is composed and added; the planner then holds its
    // id. kOsUpdateFailed: added, but the operating system was not told.
    virtual uint32_t addVdOnFreshPds(UnConfiguredVd* planner);
    virtual uint32_t addVdOnFreeSpace(UnConfiguredVd* planner);
    // Clears the whole configuration; `force` 1 clears it also while an SSD
    // cache volume holds data of the drives it caches. Deletes one virtual
    // drive; `skipOsUpdate` leaves the operating system untold, `option` is
    // the firmware's force byte. Both: 0, the firmware status, kFailed, or
    // kOsUpdateFailed (the change was made, the operating system not told).
    virtual uint32_t clearConfig(uint8_t force);
    virtual uint32_t deleteVirtualDisk(VdId* vdId, uint8_t skipOsUpdate, uint8_t option);
    // The check of the drive lists of a new configuration: the rule codes
    // and the disk group of findDiskGroupForSpans.
    uint32_t checkDriveLists(ArrayList<ArrayList<PhysicalDevice*>*>* lists, DiskGroup** out) {
        return findDiskGroupForSpans(lists, out);
    }

    // Takes the last-status word as a command's result: 0, a driver error
    // without its low byte (kFailed when nothing else is left), or a
    // firmware status.
    virtual uint32_t takeLastFirmwareStatus() = 0;

    // ---- Foreign configurations, snapshots and SSD-cache associations ----
    // Forwarded to the data access (RmData has their contracts); the
    // snapshot manager keeps the foreign-configuration count and checks the
    // controller's support before reading or importing all foreign
    // configurations at once.
    virtual uint32_t getForeignConfigCount();
    virtual uint32_t getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview);
    virtual uint32_t importForeignConfig(uint8_t index);
    virtual uint32_t clearForeignConfig(uint8_t index);
    virtual uint32_t getForeignPdsOutsideConfig(ArrayList<PhysicalDevice*>* list);
    virtual uint32_t takeSnapshot(uint32_t mailboxWord, void* buffer, uint32_t length);
    virtual uint32_t getSnapshotMapping(uint8_t targetId, uint8_t** out);
    virtual uint32_t setSnapshotInfo(uint8_t targetId, void* buffer);
    virtual uint32_t getSnapshotRepositoryInfo(uint8_t** out);
    // The snapshot command's names for the two reads above: one view's
    // 144-byte entry by its target id, and the list of every view.
    uint32_t getViewInfo(uint8_t targetId, void* buffer) { return setSnapshotInfo(targetId, buffer); }
    uint32_t getViewList(uint8_t** out) { return getSnapshotRepositoryInfo(out); }
    virtual uint32_t getCacheAssociationList(uint8_t** out, uint8_t mailboxByte);
    virtual uint32_t setCacheAssociation(uint8_t targetId, int8_t add);
    virtual uint32_t isCacheAssociated(uint8_t targetId, uint8_t* out);

protected:
    // Takes ownership of `rmData`.
    RaidManager(RmData* rmData, Controller* controller) : controller_(controller), rmData_(rmData) {}
    RmData* rmData() const { return rmData_; }

private:
    Controller* controller_;
    RmData* rmData_;
};
