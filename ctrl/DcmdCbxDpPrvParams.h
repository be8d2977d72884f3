// A controller command by private opcode: the private table gives its data
// length (written into the frame) and the direction the data provider uses;
// the frame's flags word keeps the DCMD table's value.
#pragma once

#include "ctrl/DcmdCbxDpParams.h"

class DcmdCbxDpPrvParams : public DcmdCbxDpParams {
public:
    DcmdCbxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                       uint32_t length, uint16_t timeout, uint32_t controlCode);
    DcmdCbxDpPrvParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length,
                       uint16_t timeout, uint32_t controlCode);

    uint32_t getDataLength() const override;
    uint16_t getFlags() const override;

private:
    void applyPrivateLength();
};
