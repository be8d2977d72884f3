/*
 * Builds the frame of a driver command during construction and answers data length and flags from
 * the driver opcode table on each call. Both constructors end in buildFrame(), so the opcode and
 * mailbox words have to be in place by then.
 */
#include "ctrl/DriverCbxDPParams.h"

#include "ctrl/CbxOpcodeTable.h"

DriverCbxDPParams::DriverCbxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                     void* buffer, uint32_t length, uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(kFrameDcmd, buffer),
      opcode_(opcode),
      mbox_{mbox0, mbox1, mbox2},
      length_(length),
      givenTimeout_(timeout),
      givenControlCode_(controlCode) {
    buildFrame();
}

DriverCbxDPParams::DriverCbxDPParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length,
                                     uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(kFrameDcmd, buffer),
      opcode_(opcode),
      mbox_{0, 0, 0},
      length_(length),
      givenTimeout_(timeout),
      givenControlCode_(controlCode) {
    // Replaces the zeroed words before the frame is built from them; in the other order the frame
    // would be built from an all-zero mailbox.
    mboxFromBytes(mbox, mbox_);
    buildFrame();
}

// The driver's frames carry no scatter-gather count; the data provider sets it.
void DriverCbxDPParams::buildFrame() { buildControllerFrame(opcode_, mbox_, 0); }

uint32_t DriverCbxDPParams::getDataLength() const {
    return CbxOpcodeTable::driver().dataLength(opcode_, length_);
}

uint16_t DriverCbxDPParams::getFlags() const { return CbxOpcodeTable::driver().flags(opcode_); }
