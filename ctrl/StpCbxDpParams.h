// A SATA FIS sent through the controller to a drive (frame command 8). The
// frame's first data area receives the response FIS, the second the data.
#pragma once

#include <cstdint>

#include "ctrl/CbxDpParams.h"

// Holds one FIS request and presents it through the base class's interface. The FIS is copied into
// the object, while the response, data and sense buffers are kept as plain pointers that the
// caller must keep valid until the request is done. The getters return the values fixed at
// construction, and buildFrame can write the frame again from them.
class StpCbxDpParams : public CbxDpParams {
public:
    static constexpr uint32_t kMaxFisLength = 20;
    // Goes into the frame itself; the constructor's timeout is separate and is reported by
    // getTimeout.
    static constexpr uint16_t kFrameTimeout = 30;

    StpCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun, const uint8_t* fis,
                   uint32_t fisLength, void* responseBuffer, uint32_t dataLength, void* buffer,
                   uint8_t direction, uint32_t stpFlags, uint8_t senseLength, void* senseBuffer,
                   uint16_t timeout, uint32_t controlCode);

    uint32_t getKind() const override { return kDpKindStp; }
    void buildFrame() override;
    uint32_t getDataLength() const override { return dataLength_; }
    uint16_t getFlags() const override { return flags_; }
    uint32_t getControlCode() const override { return controlCode_; }
    uint16_t getTimeout() const override { return timeout_; }

    uint32_t getFisLength() const { return fisLength_; }
    void* getResponseBuffer() const { return responseBuffer_; }
    uint8_t getSenseLength() const { return senseLength_; }
    void* getSenseBuffer() const { return senseBuffer_; }

private:
    uint8_t targetId_;
    uint8_t lun_;
    uint8_t fis_[kMaxFisLength] = {};
    uint32_t fisLength_;
    void* responseBuffer_;
    uint32_t dataLength_;
    // Direction's low two bits sit in bits 3 and 4: direction 2 adds 0x10 to the base flags.
    uint16_t flags_;
    uint32_t stpFlags_;
    uint8_t senseLength_;
    void* senseBuffer_;
    uint16_t timeout_;
    uint32_t controlCode_;
};
