// A controller's firmware data access under its RAID manager: the one layer
// that turns the manager's questions into firmware commands and firmware
// structures into model objects. The firmware implementation (RmDataCbx)
// answers every operation; this base answers none (kFailed, or null), so a
// stand-in need only answer what it is asked.
//
// Ownership: what an operation hands out belongs to the caller, except the
// drives of getPd (and the lists of drives that come from the same drive
// cache), which the data access keeps until its next clearCache.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "raid/ComposeRequests.h"

class Adapter;
class Controller;
class ControllerId;
class DiskGroup;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class UnConfiguredVd;
class VdId;
class VirtualDisk;

class RmData {
public:
    explicit RmData(Controller* controller);
    virtual ~RmData() = default;
    RmData(const RmData&) = delete;
    RmData& operator=(const RmData&) = delete;

    Controller* getController() const { return controller_; }
    ControllerId* getControllerId() const { return controllerId_; }

    // The drive object of a device id, from the drive cache (made there when
    // it is not in it yet).
    virtual PhysicalDevice* getPd(uint16_t /*deviceId*/) { return nullptr; }
    // The drive object at an enclosure and slot, from the drive cache; null
    // when there is none.
    virtual PhysicalDevice* getPdByEnclSlot(EnclSlotId* /*id*/) { return nullptr; }
    // Drops every cached firmware structure and drive object.
    virtual uint32_t clearCache() { return kFailed; }
    // A new adapter element (the caller owns it).
    virtual uint32_t getAdapter(Adapter** /*out*/) { return kFailed; }
    // A new list of new drive objects: of every device, or of every device of
    // drive type.
    virtual uint32_t getDeviceList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
    virtual uint32_t getPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
    // New lists of drives of the drive cache: the drives in no array that
    // are neither JBOD nor shielded, and the JBOD drives.
    virtual uint32_t getUnconfiguredPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
    virtual uint32_t getJbodPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
    // The number of devices of drive type.
    virtual uint32_t getPdCount(uint16_t* /*out*/) { return kFailed; }
    // Appends the members of the virtual drive with `targetId` (drives of
    // the drive cache) to `list`.
    virtual uint32_t getVdPdList(ArrayList<PhysicalDevice*>* /*list*/, uint8_t /*targetId*/) {
        return kFailed;
    }
    virtual uint32_t getEnclosureCount(uint32_t* /*out*/) { return kFailed; }
    // The caller keeps `index` below the count.
    virtual uint32_t getEnclosureDeviceId(int32_t /*index*/, uint16_t* /*out*/) { return kFailed; }
    virtual uint32_t getEnclosureField13(uint16_t /*enclosureDeviceId*/, uint8_t* /*out*/) { return kFailed; }
    // The number of drives that are secured by a foreign key and locked; and
    // of those that also wait for the external key manager.
    virtual uint32_t getForeignLockedPdCount(uint16_t* /*out*/) { return kFailed; }
    virtual uint32_t getEkmAttentionPdCount(uint16_t* /*out*/) { return kFailed; }

    // ---- Virtual drives ----
    // Fills a missing sequence number of `id` from the logical-drive list
    // (the second argument is not used; `enable` 0 refuses).
    virtual uint32_t completeVdId(VdId* /*id*/, VirtualDisk** /*unused*/, uint8_t /*enable*/) {
        return kFailed;
    }
    // A new virtual-drive element for `id` (the caller owns it); `id` is
    // completed in place from the logical-drive list and stays the
    // caller's: the element holds a copy of its own.
    virtual uint32_t getVirtualDisk(VdId* /*id*/, VirtualDisk** /*out*/) { return kFailed; }
    virtual uint32_t getVdCount(uint8_t* /*out*/) { return kFailed; }
    // Whether a logical-drive record of the configuration (read again when
    // `refresh` is set) has that target id; false when it cannot be read.
    virtual bool isVdInConfig(uint8_t /*targetId*/, uint8_t /*refresh*/) { return false; }
    // Sorts by VD number, ascending.
    virtual uint32_t sortVdList(ArrayList<VirtualDisk*>* /*list*/) { return kFailed; }
    // The target-id list of query type 2, in a new buffer the caller frees
    // with vxFree.
    virtual uint32_t getLdListQuery(uint8_t** /*out*/) { return kFailed; }
    // The number of SSD cache volumes; and 0 without one, 1 with only
    // write-through ones, 2 with a write-back one.
    virtual uint32_t getSsdCacheVdCount(uint8_t* /*out*/) { return kFailed; }
    virtual uint32_t getSsdCacheVdState(uint8_t* /*out*/) { return kFailed; }
    // Reads the first block of every virtual drive of the RAID manager, in
    // VD-number order; true as soon as one cannot be read (also when there is
    // no manager or it holds no configuration), false when all were read.
    virtual bool touchAllVds() { return true; }

    // ---- Configuration ----
    // The controller's configuration as new objects (the caller owns them);
    // they point into the list cache's image, valid until its next clear.
    virtual uint32_t getConfig(RmCfg** /*out*/) { return kFailed; }
    // The configuration objects of an image the caller keeps valid while
    // they are in use.
    virtual uint32_t buildConfig(uint8_t* /*image*/, RmCfg** /*out*/) { return kFailed; }
    // The firmware's side of the planning checks: always possible.
    virtual uint32_t isConfigPossible(uint8_t* /*out*/) { return kFailed; }
    virtual uint32_t isVdAddPossible(DiskGroup* /*diskGroup*/, uint8_t* /*out*/) { return kFailed; }

    // ---- Saved configuration ----
    // Writes the configuration and the controller properties to a file, and
    // reads such a file back onto the controller (raid/SavedConfigFile.h).
    virtual uint32_t saveConfig(const char* /*fileName*/) { return kFailed; }
    virtual uint32_t restoreConfig(const char* /*fileName*/) { return kFailed; }
    // ---- Configuration changes ----
    // Spins up the drives of the lists that are spun down (one request for
    // all of them); `result` gets the firmware's count and `count` the number
    // of drives sent. Drives of a request that failed stay pending and are
    // sent again by the next call, whatever lists it is given.
    virtual uint32_t spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* /*lists*/, uint32_t* /*result*/,
                                  uint32_t* /*count*/) {
        return kFailed;
    }
    // `force` 1 when the user asked to force the clear.
    virtual uint32_t clearConfig(uint8_t /*force*/) { return kFailed; }
    virtual uint32_t deleteVirtualDisk(VdId* /*vdId*/, uint8_t /*skipOsUpdate*/, uint8_t /*option*/) {
        return kFailed;
    }
    // The new drive's id goes to the planner. kOsUpdateFailed: the change
    // was made, but the operating system was not told of it.
    virtual uint32_t addVdOnFreeSpace(UnConfiguredVd* /*planner*/) { return kFailed; }
    virtual uint32_t addVdOnFreshPds(UnConfiguredVd* /*planner*/) { return kFailed; }
    // Composers beside the planners (raid/ComposeRequests.h): a planned
    // virtual drive that exists only in memory (target 255, no sequence
    // number), a drive on drives named by enclosure and slot, a spanned
    // drive on lists of drives. The operating system is not told.
    virtual uint32_t createNewVirtualDisk(VirtualDisk** /*out*/, uint8_t /*raidLevel*/, uint8_t /*stripSize*/,
                                          uint8_t /*currentCachePolicy*/, uint8_t /*defaultCachePolicy*/,
                                          uint8_t /*encryptionType*/) {
        return kFailed;
    }
    virtual uint32_t addConfigFromDrives(ConfigFromDrivesRequest* /*request*/) { return kFailed; }
    virtual uint32_t addSpannedConfig(VirtualDisk* /*planned*/,
                                      ArrayList<ArrayList<PhysicalDevice*>*>* /*lists*/,
                                      const SpannedSizeRequest* /*sizeRequest*/) {
        return kFailed;
    }

    // ---- Foreign configurations ----
    // The number of foreign configurations the firmware finds on the drives;
    // 0xFFFFFFFF when the scan fails.
    virtual uint32_t getForeignConfigCount() { return 0xFFFFFFFF; }
    // Foreign configuration `index` (0xFF: all of them together) as objects,
    // as stored on the drives or, with `preview`, as an import would make
    // them. A configuration without virtual drives and spares is success
    // with `*out` left alone: callers test it.
    virtual uint32_t getForeignConfig(RmCfg** /*out*/, uint8_t /*index*/, uint8_t /*preview*/) {
        return kFailed;
    }
    virtual uint32_t importForeignConfig(uint8_t /*index*/) { return kFailed; }
    // Refuses (kFailed, nothing sent) an index that names no configuration.
    virtual uint32_t clearForeignConfig(uint8_t /*index*/) { return kFailed; }
    // Appends the importable foreign drives that no foreign array holds
    // (drives of the drive cache).
    virtual uint32_t getForeignPdsOutsideConfig(ArrayList<PhysicalDevice*>* /*list*/) { return kFailed; }

    // ---- Snapshots ----
    // The buffers are the virtual-drive commands'; a length of 0 sends the
    // command's usual length. Buffers handed out are the caller's (vxFree).
    virtual uint32_t takeSnapshot(uint32_t /*mailboxWord*/, void* /*buffer*/, uint32_t /*length*/) {
        return kFailed;
    }
    virtual uint32_t getSnapshotMapping(uint8_t /*targetId*/, uint8_t** /*out*/) { return kFailed; }
    virtual uint32_t setSnapshotInfo(uint8_t /*targetId*/, void* /*buffer*/) { return kFailed; }
    virtual uint32_t getSnapshotRepositoryInfo(uint8_t** /*out*/) { return kFailed; }

    // ---- SSD-cache associations ----
    // The target-id list of the drives associated with `mailboxByte` (255:
    // every cached drive), in a new buffer the caller frees with vxFree.
    virtual uint32_t getCacheAssociationList(uint8_t** /*out*/, uint8_t /*mailboxByte*/) { return kFailed; }
    // Adds (`add` 1) or removes (0) one target id of the cached drives;
    // nothing is sent when the list already says so.
    virtual uint32_t setCacheAssociation(uint8_t /*targetId*/, int8_t /*add*/) { return kFailed; }
    virtual uint32_t isCacheAssociated(uint8_t /*targetId*/, uint8_t* /*out*/) { return kFailed; }

private:
    Controller* controller_;
    ControllerId* controllerId_;
};
