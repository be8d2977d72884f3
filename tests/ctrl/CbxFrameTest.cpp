/*
 * Checks the 64-byte command frame: which offsets its setters accept, the byte order they store,
 * and where the frame is placed inside its larger block. Setters report nothing, so the tests look
 * at the raw bytes from getFrame().
 */
#include "ctrl/CbxFrame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each setter writes only inside the 64 bytes and only at offsets aligned to
// its width; everything else leaves the frame untouched.
TEST(CbxFrame, SettersWriteOnlyAlignedOffsetsInsideTheFrame) {
    struct Case {
        int width;
        uint8_t offset;
        bool writes;
    };
    // An offset must be a multiple of the width and the value must end by byte 63: width 2 fits at
    // 62, width 4 at 60, but width 4 at 62 does neither.
    const Case cases[] = {
        {1, 0, true},   {1, 63, true},  {1, 64, false}, {1, 255, false}, {2, 4, true},
        {2, 5, false},  {2, 62, true},  {2, 64, false}, {4, 60, true},   {4, 62, false},
        {4, 64, false}, {4, 68, false}, {8, 56, true},  {8, 60, false},  {8, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " offset " << int(c.offset));
        CbxFrame frame;
        switch (c.width) {
            case 1: frame.setU8(c.offset, 0xAB); break;
            case 2: frame.setU16(c.offset, 0xABCD); break;
            case 4: frame.setU32(c.offset, 0x01020304); break;
            default: frame.setU64(c.offset, 0x0102030405060708ull); break;
        }
        // A new frame is all zero and every value written has nonzero bytes, so any difference
        // proves a write.
        uint8_t zero[CbxFrame::kFrameSize] = {};
        const bool changed = std::memcmp(frame.getFrame(), zero, sizeof zero) != 0;
        EXPECT_EQ(changed, c.writes);
    }
}

TEST(CbxFrame, ValuesAreLittleEndianAndClearZeroes) {
    CbxFrame frame;
    frame.setU16(2, 0x1234);
    frame.setU32(4, 0xA1B2C3D4);
    frame.setU64(8, 0x1122334455667788ull);
    const uint8_t* f = frame.getFrame();
    const uint8_t expected[] = {0,    0,    0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1,
                                0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(0, std::memcmp(f, expected, sizeof expected));
    // `f` was taken before clear() and is read after it, so clearing must zero the same memory.
    frame.clear();
    for (size_t i = 0; i < CbxFrame::kFrameSize; ++i) EXPECT_EQ(f[i], 0) << i;
}

// Whatever address the allocator returns, the frame starts on a 64 KiB
// boundary and its 64 bytes end inside the block.
TEST(CbxFrame, FrameIsAlignedAndInsideItsBlockForAnyAddress) {
    const uintptr_t addresses[] = {0x10000, 0x10001, 0x1FFFF, 0x1FFC0, 0x7fff12345678, 0x10010};
    for (uintptr_t a : addresses) {
        // For 0x10001 the offset is 0xFFFF, which leads to 0x20000; the block needs room for that
        // shift plus the frame.
        size_t offset = CbxFrame::alignmentOffset(a);
        EXPECT_EQ((a + offset) % 0x10000, 0u) << std::hex << a;
        EXPECT_LE(offset + CbxFrame::kFrameSize, CbxFrame::kBufferSize) << std::hex << a;
    }
    CbxFrame frame;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(frame.getFrame()) % 0x10000, 0u);
}

}  // namespace
