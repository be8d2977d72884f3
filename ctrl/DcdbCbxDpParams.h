// A SCSI command sent through the controller to a physical drive (frame
// command 4) or a virtual drive (frame command 3).
#pragma once

#include <cstdint>

#include "ctrl/CbxDpParams.h"

class DcdbCbxDpParams : public CbxDpParams {
public:
    static constexpr uint8_t kMaxCdbLength = 16;
    static constexpr uint16_t kFrameTimeout = 30;

    // direction: 0 no data, 1 host to device, 2 device to host, 3 both.
    DcdbCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun, uint8_t cdbLength,
                    const uint8_t* cdb, uint32_t dataLength, void* buffer, uint8_t direction,
                    uint8_t senseLength, void* senseBuffer, uint16_t timeout, uint32_t controlCode);

    uint32_t getKind() const override { return kDpKindDcdb; }
    void buildFrame() override;
    uint32_t getDataLength() const override { return dataLength_; }
    uint16_t getFlags() const override { return flags_; }
    uint32_t getControlCode() const override { return controlCode_; }
    uint16_t getTimeout() const override { return timeout_; }

    uint8_t getSenseLength() const { return senseLength_; }
    void* getSenseBuffer() const { return senseBuffer_; }

private:
    uint8_t targetId_;
    uint8_t lun_;
    uint8_t cdbLength_;
    uint8_t cdb_[kMaxCdbLength] = {};
    uint32_t dataLength_;
    uint16_t flags_;
    uint8_t senseLength_;
    void* senseBuffer_;
    uint16_t timeout_;
    uint32_t controlCode_;
};
