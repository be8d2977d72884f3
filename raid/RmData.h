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

class Adapter;
class Controller;
class EnclSlotId;
class ControllerId;
class PhysicalDevice;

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

private:
    Controller* controller_;
    ControllerId* controllerId_;
};
