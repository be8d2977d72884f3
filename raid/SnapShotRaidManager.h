// The RAID manager over a snapshot of its controller: the adapter and the
// drive list, rebuilt by every refresh, answer the questions they can; the
// rest goes to the controller's firmware data access.
#pragma once

#include <cstdint>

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
    PhysicalDevice* getPd(uint16_t deviceId) override;
    uint32_t getPdList(ArrayList<PhysicalDevice*>** out) override;
    uint32_t getVdList(ArrayList<VirtualDisk*>** out) override;
    uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) override;
    uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) override;

private:
    // Forgets the snapshot (lists without their drives).
    void dropSnapshot();

    DriveMixRules* driveMixRules_ = nullptr;
    Adapter* adapter_ = nullptr;
    ArrayList<PhysicalDevice*>* allPds_ = nullptr;
};
