// How a physical drive is named: for the firmware by its device id (the key
// of every drive command), with where it sits when that is known.
#pragma once

#include <cstdint>

#include "raid/RaidElementId.h"

class PhysicalDeviceId : public RaidElementId {};

class PdIdCbx : public PhysicalDeviceId {
public:
    static constexpr uint8_t kNoEnclIndex = 0xFF;
    static constexpr uint8_t kNoSlot = 0xFF;
    static constexpr uint16_t kNoEnclDeviceId = 0xFFFF;

    PdIdCbx(uint8_t enclIndex, uint8_t slotNumber, uint16_t deviceId, uint16_t enclDeviceId)
        : enclIndex_(enclIndex), slotNumber_(slotNumber), deviceId_(deviceId), enclDeviceId_(enclDeviceId) {}
    // Only the device id known.
    explicit PdIdCbx(uint16_t deviceId) : PdIdCbx(kNoEnclIndex, kNoSlot, deviceId, kNoEnclDeviceId) {}

    string toString() const override;

    uint16_t getDeviceId() const { return deviceId_; }
    uint8_t getEnclIndex() const { return enclIndex_; }
    uint8_t getSlotNumber() const { return slotNumber_; }
    uint16_t getEnclDeviceId() const { return enclDeviceId_; }

private:
    uint8_t enclIndex_;
    uint8_t slotNumber_;
    uint16_t deviceId_;
    uint16_t enclDeviceId_;
};
