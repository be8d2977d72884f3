// The 64-byte firmware frame of one command. The frame bytes sit at the first
// 64 KiB boundary inside an owned block, which the controller's DMA rules want.
#pragma once

#include <cstddef>
#include <cstdint>

class CbxFrame {
public:
    static constexpr size_t kBufferSize = 0x10400;
    static constexpr size_t kFrameSize = 64;

    CbxFrame();
    virtual ~CbxFrame();
    CbxFrame(const CbxFrame&) = delete;
    CbxFrame& operator=(const CbxFrame&) = delete;

    // Each setter writes little-endian when the offset is inside the frame and
    // aligned to the value's width; otherwise it does nothing.
    void setU8(uint8_t offset, uint8_t value);
    void setU16(uint8_t offset, uint16_t value);
    void setU32(uint8_t offset, uint32_t value);
    void setU64(uint8_t offset, uint64_t value);
    void clear();

    // The aligned frame bytes; null only when the block could not be allocated.
    uint8_t* getFrame() const { return frame_; }

    // Distance from a block address to the first 64 KiB boundary at or above it.
    static size_t alignmentOffset(uintptr_t blockAddress);

private:
    uint8_t* buffer_ = nullptr;
    uint8_t* frame_ = nullptr;
};
