/*
 * Builds a controller command's frame during construction: both constructors store the opcode,
 * mailbox words and length, then call buildFrame(), which reads those members. Data length and
 * flags are not stored but looked up by opcode on each call.
 */
#include "ctrl/DcmdCbxDpParams.h"

#include "ctrl/CbxOpcodeTable.h"

DcmdCbxDpParams::DcmdCbxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                 void* buffer, uint32_t length, uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(kFrameDcmd, buffer),
      opcode_(opcode),
      mbox_{mbox0, mbox1, mbox2},
      length_(length),
      timeout_(timeout),
      controlCode_(controlCode) {
    buildFrame();
}

DcmdCbxDpParams::DcmdCbxDpParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length,
                                 uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(kFrameDcmd, buffer),
      opcode_(opcode),
      mbox_{0, 0, 0},
      length_(length),
      timeout_(timeout),
      controlCode_(controlCode) {
    // Must come before buildFrame(), which takes mbox_. Bytes 05 00 01 00 give mbox_[0] =
    // 0x00010005.
    mboxFromBytes(mbox, mbox_);
    buildFrame();
}

void DcmdCbxDpParams::buildFrame() { buildControllerFrame(opcode_, mbox_, 1); }

uint32_t DcmdCbxDpParams::getDataLength() const {
    return CbxOpcodeTable::dcmd().dataLength(opcode_, length_);
}

uint16_t DcmdCbxDpParams::getFlags() const { return CbxOpcodeTable::dcmd().flags(opcode_); }
