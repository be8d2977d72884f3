// A controller's firmware data access over its firmware lists (CbxData):
// drive objects made once per device id and shared through a drive cache
// until the next clearCache, the adapter, and the enclosure list.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/RmData.h"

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

private:
    RmDataCbx(Controller* controller, CbxData* data) : RmData(controller), data_(data) {}
    template <class T, class... Args>
    friend T* vxNew(Args&&... args);

    // A new drive object for one device (not cached).
    PhysicalDevice* makePd(uint8_t enclIndex, uint8_t slot, uint16_t deviceId, uint16_t enclDeviceId);
    // A new list of new drive objects, of drives only or of every device.
    uint32_t makeDeviceList(bool drivesOnly, ArrayList<PhysicalDevice*>** out);
    // Adds a new drive to the drive cache and hands it out; null (and the
    // drive deleted) when the cache cannot hold it.
    PhysicalDevice* keep(PhysicalDevice* pd);
    // Makes the drive cache when there is none yet.
    uint32_t ensurePdCache();
    uint32_t loadEnclosureList();

    CbxData* data_;
    ArrayList<PhysicalDevice*>* pdCache_ = nullptr;
    uint8_t* enclosureList_ = nullptr;
};
