// A command that the controller driver answers itself (the kDriver... opcodes).
#pragma once

#include <cstdint>

#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"

class DriverCbxDPParams : public CbxDpParams {
public:
    static constexpr uint16_t kRequestTimeout = 180;

    DriverCbxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                      uint32_t length, uint16_t timeout, uint32_t controlCode);
    DriverCbxDPParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length,
                      uint16_t timeout, uint32_t controlCode);

    uint32_t getKind() const override { return kDpKindDriver; }
    void buildFrame() override;
    uint32_t getDataLength() const override;
    uint16_t getFlags() const override;
    // What the request carries: the driver selects its command family by the
    // opcode's high half, and always gets kRequestTimeout. The timeout and
    // control code a caller passes do not reach the driver; they stay
    // readable below.
    uint32_t getControlCode() const override { return opcode_ & kDriverFamilyMask; }
    uint16_t getTimeout() const override { return kRequestTimeout; }
    uint16_t getGivenTimeout() const { return givenTimeout_; }
    uint32_t getGivenControlCode() const { return givenControlCode_; }

    uint32_t getOpcode() const { return opcode_; }
    uint32_t getMbox0() const { return mbox_[0]; }
    uint32_t getMbox1() const { return mbox_[1]; }
    uint32_t getMbox2() const { return mbox_[2]; }

private:
    uint32_t opcode_;
    uint32_t mbox_[3];
    uint32_t length_;
    uint16_t givenTimeout_;
    uint32_t givenControlCode_;
};
