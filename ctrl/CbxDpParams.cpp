#include "ctrl/CbxDpParams.h"

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"

CbxDpParams::CbxDpParams(uint32_t frameCommand, void* buffer)
    : DpParams(buffer), frameCommand_(frameCommand), frame_(vxNew<CbxFrame>()) {}

CbxDpParams::~CbxDpParams() { vxDelete(frame_); }

void CbxDpParams::mboxFromBytes(const uint8_t* bytes, uint32_t out[3]) {
    for (int w = 0; w < 3; ++w) out[w] = getLe32(bytes + 4 * w);
}

void CbxDpParams::setReturnedMbox(const uint8_t* bytes) { mboxFromBytes(bytes, returnedMbox_); }

void CbxDpParams::buildControllerFrame(uint32_t opcode, const uint32_t mbox[3],
                                       uint8_t entryCount) {
    if (frame_ == nullptr) return;
    CbxFrame& f = *frame_;
    const uint32_t length = getDataLength();
    f.setU8(0, static_cast<uint8_t>(getFrameCommand()));
    f.setU8(2, 0xFF);
    f.setU8(7, entryCount);
    f.setU64(8, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(16, getFlags());
    f.setU16(18, 0);
    f.setU32(20, length);
    f.setU32(24, opcode);
    f.setU32(28, mbox[0]);
    f.setU32(32, mbox[1]);
    f.setU32(36, mbox[2]);
    f.setU64(40, reinterpret_cast<uintptr_t>(buffer_));
    f.setU32(48, length);
    for (int w = 0; w < 3; ++w) returnedMbox_[w] = mbox[w];
}
