// A command that the controller driver answers itself (opcodes 0xF00xxxxx).
#pragma once

#include <cstdint>

#include "ctrl/CbxDpParams.h"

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
    // The driver selects its command family by the opcode's high half.
    uint32_t getControlCode() const override { return opcode_ & 0xFFFF0000u; }
    uint16_t getTimeout() const override { return kRequestTimeout; }

    uint32_t getOpcode() const { return opcode_; }
    uint32_t getMbox0() const { return mbox_[0]; }
    uint32_t getMbox1() const { return mbox_[1]; }
    uint32_t getMbox2() const { return mbox_[2]; }

private:
    uint32_t opcode_;
    uint32_t mbox_[3];
    uint32_t length_;
    // What the caller asked for; the driver uses its own timeout and control
    // code (above), so these are only kept.
    [[maybe_unused]] uint16_t timeout_;
    [[maybe_unused]] uint32_t controlCode_;
};
