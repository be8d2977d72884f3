// A controller command by DCMD opcode; data length and direction come from
// the DCMD opcode table.
#pragma once

#include <cstdint>

#include "ctrl/CbxDpParams.h"

class DcmdCbxDpParams : public CbxDpParams {
public:
    DcmdCbxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                    uint32_t length, uint16_t timeout, uint32_t controlCode);
    // The 12 mailbox bytes become the three little-endian mailbox words.
    DcmdCbxDpParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length, uint16_t timeout,
                    uint32_t controlCode);

    uint32_t getKind() const override { return kDpKindDcmd; }
    void buildFrame() override;
    uint32_t getDataLength() const override;
    uint16_t getFlags() const override;
    uint32_t getControlCode() const override { return controlCode_; }
    uint16_t getTimeout() const override { return timeout_; }

    uint32_t getOpcode() const { return opcode_; }
    uint32_t getMbox0() const { return mbox_[0]; }
    uint32_t getMbox1() const { return mbox_[1]; }
    uint32_t getMbox2() const { return mbox_[2]; }

protected:
    uint32_t opcode_;
    uint32_t mbox_[3];
    uint32_t length_;
    uint16_t timeout_;
    uint32_t controlCode_;
};
