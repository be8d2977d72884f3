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

class Adapter;
class Controller;
class PhysicalDevice;
class RmData;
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

    // Rebuilds the snapshot: every cached firmware structure and drive
    // object is dropped and read again.
    virtual uint32_t refresh() = 0;
    // The adapter, kept by the manager until the next refresh.
    virtual uint32_t getAdapter(Adapter** out) = 0;
    // The drive object of a device id (kept by the data layer until the next
    // refresh); null only when it cannot be made or kept.
    virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
    // Every drive (drives and other devices of drive type), kept by the
    // manager or the data layer.
    virtual uint32_t getPdList(ArrayList<PhysicalDevice*>** out) = 0;
    // The configured virtual drives, kept by the manager.
    virtual uint32_t getVdList(ArrayList<VirtualDisk*>** out) = 0;
    // Appends the member drives of the virtual drive with `targetId` to
    // `list`, in span and row order.
    virtual uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) = 0;
    // The byte at +13 of the enclosure-list entry of `enclosureDeviceId`;
    // `out` unchanged when no entry has that id.
    virtual uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) = 0;

protected:
    // Takes ownership of `rmData`.
    RaidManager(RmData* rmData, Controller* controller) : controller_(controller), rmData_(rmData) {}
    RmData* rmData() const { return rmData_; }

private:
    Controller* controller_;
    RmData* rmData_;
};
