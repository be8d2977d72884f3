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
    // Drops every cached firmware structure and drive object.
    virtual uint32_t clearCache() { return kFailed; }
    // A new adapter element (the caller owns it).
    virtual uint32_t getAdapter(Adapter** /*out*/) { return kFailed; }
    // A new list of new drive objects of every device of drive type.
    virtual uint32_t getPdList(ArrayList<PhysicalDevice*>** /*out*/) { return kFailed; }
    // Appends the members of the virtual drive with `targetId` (drives of
    // the drive cache) to `list`.
    virtual uint32_t getVdPdList(ArrayList<PhysicalDevice*>* /*list*/, uint8_t /*targetId*/) {
        return kFailed;
    }
    virtual uint32_t getEnclosureField13(uint16_t /*enclosureDeviceId*/, uint8_t* /*out*/) { return kFailed; }

private:
    Controller* controller_;
    ControllerId* controllerId_;
};
