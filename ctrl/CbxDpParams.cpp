/*
 * Owns the firmware frame of a command and fills it for controller commands from the subclass's
 * length and flags. The data buffer is referenced by address, not copied into the frame, so it
 * must outlive the command.
 */
#include "ctrl/CbxDpParams.h"

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"

CbxDpParams::CbxDpParams(uint32_t frameCommand, void* buffer)
    : DpParams(buffer), frameCommand_(frameCommand), frame_(vxNew<CbxFrame>()) {}

CbxDpParams::~CbxDpParams() { vxDelete(frame_); }

void CbxDpParams::mboxFromBytes(const uint8_t* bytes, uint32_t out[3]) {
    // The words are little-endian: bytes 01 02 00 00 give 0x201.
    for (int w = 0; w < 3; ++w) out[w] = getLe32(bytes + 4 * w);
}

void CbxDpParams::setReturnedMbox(const uint8_t* bytes) { mboxFromBytes(bytes, returnedMbox_); }

void CbxDpParams::buildControllerFrame(uint32_t opcode, const uint32_t mbox[3], uint8_t entryCount) {
    if (frame_ == nullptr) return;
    using namespace cbxframe;
    CbxFrame& f = *frame_;
    const uint32_t length = getDataLength();
    f.setU8(kCommand, static_cast<uint8_t>(getFrameCommand()));
    // This marks the frame as unanswered until a reply replaces the status.
    f.setU8(kStatus, kStatusNotAnswered);
    f.setU8(kSgCount, entryCount);
    f.setU64(kContext, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(kFlags, getFlags());
    f.setU16(kTimeout, 0);
    f.setU32(kTransferLength, length);
    f.setU32(kOpcode, opcode);
    for (uint8_t w = 0; w < 3; ++w) f.setU32(static_cast<uint8_t>(kMailbox + 4 * w), mbox[w]);
    f.setU64(kDcmdSgAddress, reinterpret_cast<uintptr_t>(buffer_));
    f.setU32(kDcmdSgLength, length);
    // Seeds the returned words, so their getters give the sent values before a reply.
    for (int w = 0; w < 3; ++w) returnedMbox_[w] = mbox[w];
}
