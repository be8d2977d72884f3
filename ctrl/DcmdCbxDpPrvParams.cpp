/*
 * Replaces the two length words in a frame that the base constructor has already built. While that
 * constructor runs, virtual calls still reach the base class, so the private table's length can
 * only be applied afterwards, from each constructor body here.
 */
#include "ctrl/DcmdCbxDpPrvParams.h"

#include "ctrl/CbxOpcodeTable.h"

DcmdCbxDpPrvParams::DcmdCbxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                       void* buffer, uint32_t length, uint16_t timeout, uint32_t controlCode)
    : DcmdCbxDpParams(opcode, mbox0, mbox1, mbox2, buffer, length, timeout, controlCode) {
    applyPrivateLength();
}

DcmdCbxDpPrvParams::DcmdCbxDpPrvParams(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length,
                                       uint16_t timeout, uint32_t controlCode)
    : DcmdCbxDpParams(opcode, mbox, buffer, length, timeout, controlCode) {
    applyPrivateLength();
}

void DcmdCbxDpPrvParams::applyPrivateLength() {
    // Without a frame there is nothing to patch; the getters below do not need one.
    if (frame_ == nullptr) return;
    const uint32_t length = getDataLength();
    frame_->setU32(cbxframe::kTransferLength, length);
    frame_->setU32(cbxframe::kDcmdSgLength, length);
}

uint32_t DcmdCbxDpPrvParams::getDataLength() const {
    return CbxOpcodeTable::priv().dataLength(opcode_, length_);
}

uint16_t DcmdCbxDpPrvParams::getFlags() const { return CbxOpcodeTable::priv().flags(opcode_); }
