// A controller manager lists the identifiers of the controllers it reaches
// and makes a controller for an identifier. The first manager constructed
// registers the controller classes: the type detection functions, the
// controller creators and the list of supported PCI ids.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class Controller;
class ControllerId;

struct VxVendorDeviceId {
    VxVendorDeviceId(uint32_t vendor, uint32_t device) : vendorId(vendor), deviceId(device) {}
    virtual ~VxVendorDeviceId() = default;
    uint32_t vendorId;
    uint32_t deviceId;
};

class ControllerMgmt {
public:
    virtual ArrayList<ControllerId*>* getControllerIdList() = 0;
    // One controller per identifier that can be made, in identifier order;
    // null when the list cannot be made.
    virtual ArrayList<Controller*>* getControllers(ArrayList<ControllerId*>* ids);
    virtual Controller* getController(ControllerId* id) = 0;
    // Also forgets the supported-id list.
    virtual ~ControllerMgmt();

    // Moves the items of `ids` into the supported-id list (made when missing).
    static void addSupportedIds(ArrayList<VxVendorDeviceId*>* ids);
    static void deleteVendorDeviceIds();
    // The supported-id list, or null.
    static ArrayList<VxVendorDeviceId*>* getSupportedIds();

protected:
    ControllerMgmt();
};

// The class registrations; run by the first manager, never twice.
void registerControllerClasses();
// Forgets the class registrations and the supported-id list and makes them
// again, as a new process has them once its first manager exists.
void reregisterControllerClasses();
