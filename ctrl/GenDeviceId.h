// One SCSI device of the host: port, bus, target id and LUN.
#pragma once

#include <cstdint>

#include "core/VxAlloc.h"

class GenDeviceId {
public:
    virtual ~GenDeviceId() = default;
    virtual GenDeviceId* clone() const = 0;
};

class GenDeviceIdWin : public GenDeviceId {
public:
    GenDeviceIdWin(uint8_t port, uint8_t bus, uint8_t targetId, uint8_t lun)
        : port(port), bus(bus), targetId(targetId), lun(lun) {}
    GenDeviceId* clone() const override { return vxNew<GenDeviceIdWin>(port, bus, targetId, lun); }

    uint8_t port;
    uint8_t bus;
    uint8_t targetId;
    uint8_t lun;
};

// One SCSI command for a device.
struct ScsiRequest {
    static constexpr uint32_t kNoData = 0;
    static constexpr uint32_t kToDevice = 1;
    static constexpr uint32_t kFromDevice = 2;

    GenDeviceId* device = nullptr;
    uint8_t cdbLength = 0;
    uint8_t cdb[16] = {};
    uint32_t dataLength = 0;
    uint8_t* data = nullptr;
    uint32_t direction = kNoData;
    uint16_t timeout = 0;  // seconds
    uint8_t senseLength = 0;
    uint8_t* sense = nullptr;
};
