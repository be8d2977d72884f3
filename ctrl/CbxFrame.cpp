/*
 * Owns an oversized block, keeps the 64 frame bytes at its first 64 KiB boundary and fills them
 * through setters that do nothing when the allocation failed.
 */
#include "ctrl/CbxFrame.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"

CbxFrame::CbxFrame() {
    buffer_ = static_cast<uint8_t*>(vxAlloc(kBufferSize));
    if (buffer_ == nullptr) return;
    frame_ = buffer_ + alignmentOffset(reinterpret_cast<uintptr_t>(buffer_));
    clear();
}

CbxFrame::~CbxFrame() { vxFree(buffer_); }

size_t CbxFrame::alignmentOffset(uintptr_t blockAddress) {
    // The outer mask turns 0x10000 into 0 for an aligned block; 0x12345678 gives 0xA988. The worst
    // case, 0xFFFF + 64 bytes, still fits kBufferSize.
    return static_cast<size_t>((0x10000 - (blockAddress & 0xFFFF)) & 0xFFFF);
}

void CbxFrame::setU8(uint8_t offset, uint8_t value) {
    if (frame_ == nullptr || offset >= kFrameSize) return;
    frame_[offset] = value;
}

void CbxFrame::setU16(uint8_t offset, uint16_t value) {
    if (frame_ == nullptr || offset >= kFrameSize || offset % 2 != 0) return;
    putLe16(frame_ + offset, value);
}

void CbxFrame::setU32(uint8_t offset, uint32_t value) {
    if (frame_ == nullptr || offset >= kFrameSize || offset % 4 != 0) return;
    putLe32(frame_ + offset, value);
}

void CbxFrame::setU64(uint8_t offset, uint64_t value) {
    // An aligned offset below 64 leaves room for all eight bytes; 60 is refused.
    if (frame_ == nullptr || offset >= kFrameSize || offset % 8 != 0) return;
    putLe64(frame_ + offset, value);
}

void CbxFrame::clear() {
    if (frame_ != nullptr) std::memset(frame_, 0, kFrameSize);
}
