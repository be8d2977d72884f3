// What the controller detector knows of a controller before it exists: the
// PCI ids the type detection may look at.
#pragma once

#include <cstdint>

class CddpData {
public:
    CddpData(uint16_t deviceId, uint16_t subDeviceId, uint16_t vendorId, uint16_t subVendorId)
        : deviceId(deviceId), subDeviceId(subDeviceId), vendorId(vendorId), subVendorId(subVendorId) {}
    virtual ~CddpData() = default;

    uint16_t deviceId;
    uint16_t subDeviceId;
    uint16_t vendorId;
    uint16_t subVendorId;
};
