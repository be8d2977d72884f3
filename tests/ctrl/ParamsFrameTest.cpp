// The frames that the parameter objects build, byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "ctrl/StpCbxDpParams.h"

namespace {

// Widens a pointer to the 64 bits that the frame's address fields hold, so the two can be compared
// directly.
uint64_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// The returned bytes belong to the parameter object and are valid only while it lives.
const uint8_t* bytes(const CbxDpParams& p) { return p.getFrame()->getFrame(); }

TEST(DcmdCbxDpParams, BuildsTheWholeControllerFrame) {
    uint8_t buffer[2048];
    // The length is passed as 0, so the 2048 expected below comes from the opcode, not from the
    // caller.
    DcmdCbxDpParams p(kDcmdCtrlGetInfo, 0x11, 0x22, 0x33, buffer, 0, 7, 0x99);
    const uint8_t* f = bytes(p);
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 0xFF);  // the firmware's status arrives only in the sent copy
    EXPECT_EQ(f[3], 0);
    // The mask leaves out the top byte, which is byte 7 of the frame and is checked by itself
    // next.
    EXPECT_EQ(getLe32(f + 4) & 0x00FFFFFF, 0u);
    EXPECT_EQ(f[7], 1);
    // The frame carries its own address, so this value fits only the frame at this place in
    // memory.
    EXPECT_EQ(getLe64(f + 8), addr(f));
    EXPECT_EQ(getLe16(f + 16), 0x17);
    EXPECT_EQ(getLe16(f + 18), 0);
    EXPECT_EQ(getLe32(f + 20), 2048u);
    EXPECT_EQ(getLe32(f + 24), kDcmdCtrlGetInfo);
    EXPECT_EQ(getLe32(f + 28), 0x11u);
    EXPECT_EQ(getLe32(f + 32), 0x22u);
    EXPECT_EQ(getLe32(f + 36), 0x33u);
    EXPECT_EQ(getLe64(f + 40), addr(buffer));
    // The length stands twice, once for the whole transfer at 20 and once beside the buffer
    // address here; both must agree.
    EXPECT_EQ(getLe32(f + 48), 2048u);
    for (int i = 52; i < 64; ++i) EXPECT_EQ(f[i], 0) << i;

    EXPECT_EQ(p.getKind(), 0u);
    EXPECT_EQ(p.getTimeout(), 7);
    EXPECT_EQ(p.getControlCode(), 0x99u);
    EXPECT_EQ(p.getBuffer(), buffer);
    EXPECT_EQ(p.getControllerId(), nullptr);
}

// The lowest byte comes first: 34 12 00 00 becomes 0x1234, and FF 00 00 80 becomes 0x800000FF. The
// frame must still hold the twelve bytes in the order given.
TEST(DcmdCbxDpParams, MailboxBytesBecomeLittleEndianWords) {
    const uint8_t mbox[12] = {0x34, 0x12, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0, 0x80};
    uint8_t buffer[512];
    DcmdCbxDpParams p(kDcmdPdGetInfo, mbox, buffer, 0, 0, 0);
    EXPECT_EQ(p.getMbox0(), 0x1234u);
    EXPECT_EQ(p.getMbox1(), 0x04030201u);
    EXPECT_EQ(p.getMbox2(), 0x800000FFu);
    EXPECT_EQ(0, std::memcmp(bytes(p) + 28, mbox, 12));
    // Before any reply the returned mailbox holds what was sent.
    EXPECT_EQ(p.getReturnedMbox0(), 0x1234u);
    EXPECT_EQ(p.getReturnedMbox2(), 0x800000FFu);
}

// The private class writes its own length into the frame but keeps the DCMD
// table's flags word there; its own flags steer the data copy.
TEST(DcmdCbxDpPrvParams, PrivateLengthWithTheDcmdFlagsWord) {
    struct Case {
        uint32_t opcode;
        uint32_t frameLength;
        uint16_t frameFlags;
        uint16_t flags;
    };
    // The third column is the flags word in the frame, the fourth the object's own flags, and the
    // two differ in every row.
    const Case cases[] = {
        {kDcmdCtrlGetOemInfo, 24, 0x17, 0x11},
        {kPrvLdSetConsistent, 0, 0x17, 0x01},  // not in the DCMD table: its default flags
        {kDcmdCtrlGasGaugeOpE101, 40, 0x0F, 0x09},
    };
    uint8_t buffer[64];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode);
        // Each case passes 40 bytes, yet the first ends with 24 and the second with 0, so the
        // opcode's own length wins over the caller's.
        DcmdCbxDpPrvParams p(c.opcode, 0, 0, 0, buffer, 40, 0, 0);
        EXPECT_EQ(getLe32(bytes(p) + 20), c.frameLength);
        EXPECT_EQ(getLe32(bytes(p) + 48), c.frameLength);
        EXPECT_EQ(getLe16(bytes(p) + 16), c.frameFlags);
        EXPECT_EQ(p.getDataLength(), c.frameLength);
        EXPECT_EQ(p.getFlags(), c.flags);
        EXPECT_EQ(p.getKind(), 0u);
    }
}

TEST(DriverCbxDPParams, ControlCodeTimeoutAndNoEntryCount) {
    uint8_t buffer[112];
    DriverCbxDPParams p(kDriverGetPciInfo, 0, 0, 0, buffer, 0, 5, 0x1234);
    EXPECT_EQ(p.getKind(), 2u);
    EXPECT_EQ(p.getControlCode(), kDriverInfoFamily);
    // The driver request uses its own 180 here instead of the 5 passed in, just as its control
    // code replaces 0x1234.
    EXPECT_EQ(p.getTimeout(), 180);
    // What the caller passed is kept, though the request does not carry it.
    EXPECT_EQ(p.getGivenTimeout(), 5);
    EXPECT_EQ(p.getGivenControlCode(), 0x1234u);
    EXPECT_EQ(p.getDataLength(), 112u);
    EXPECT_EQ(p.getFlags(), 0x17);
    const uint8_t* f = bytes(p);
    EXPECT_EQ(f[0], 5);
    // The entry count stays 0, unlike in the controller frame, although the buffer's address is
    // still written at 40.
    EXPECT_EQ(f[7], 0);
    EXPECT_EQ(getLe16(f + 16), 0x17);
    EXPECT_EQ(getLe32(f + 20), 112u);
    EXPECT_EQ(getLe32(f + 24), kDriverGetPciInfo);
    EXPECT_EQ(getLe64(f + 40), addr(buffer));
}

TEST(DcdbCbxDpParams, BuildsThePassThroughFrame) {
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 0x60, 0};
    uint8_t data[512], sense[18];
    // The target 9, LUN 1 and command length 6 appear as bytes 4 to 6, and the sense size 18 as
    // byte 1.
    DcdbCbxDpParams p(4, 9, 1, 6, inquiry, 512, data, 2, sizeof sense, sense, 11, 0x44);
    const uint8_t* f = bytes(p);
    EXPECT_EQ(f[0], 4);
    EXPECT_EQ(f[1], 18);
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[4], 9);
    EXPECT_EQ(f[5], 1);
    EXPECT_EQ(f[6], 6);
    EXPECT_EQ(f[7], 1);
    EXPECT_EQ(getLe64(f + 8), addr(f));
    EXPECT_EQ(getLe16(f + 16), 0x17);
    // The frame always says 30 here, while the caller's 11 is kept in the object only.
    EXPECT_EQ(getLe16(f + 18), 30);
    EXPECT_EQ(getLe32(f + 20), 512u);
    EXPECT_EQ(getLe64(f + 24), addr(sense));
    EXPECT_EQ(0, std::memcmp(f + 32, inquiry, 6));
    // The command has 6 bytes in a 16-byte field, and the unused rest must be zero.
    for (int i = 38; i < 48; ++i) EXPECT_EQ(f[i], 0) << i;
    EXPECT_EQ(getLe64(f + 48), addr(data));
    EXPECT_EQ(getLe32(f + 56), 512u);
    EXPECT_EQ(getLe32(f + 60), 0u);
    EXPECT_EQ(p.getKind(), 1u);
    EXPECT_EQ(p.getTimeout(), 11);
    EXPECT_EQ(p.getControlCode(), 0x44u);

    // With neither data nor sense buffer, the flags carry no direction bits and the sense address
    // is 0.
    DcdbCbxDpParams ld(3, 2, 0, 6, inquiry, 0, nullptr, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(bytes(ld)[0], 3);
    EXPECT_EQ(getLe16(bytes(ld) + 16), 0x07);
    EXPECT_EQ(getLe64(bytes(ld) + 24), 0u);
}

TEST(DcdbCbxDpParams, DirectionFlagsAndLongCdb) {
    // Each step in direction adds 8 to the base 0x07, so 2 gives 0x17. Direction 4 is out of range
    // and falls back to the plain 0x07.
    const uint16_t expected[] = {0x07, 0x0F, 0x17, 0x1F, 0x07};
    for (uint8_t dir = 0; dir < 5; ++dir) {
        DcdbCbxDpParams p(4, 0, 0, 0, nullptr, 0, nullptr, dir, 0, nullptr, 0, 0);
        EXPECT_EQ(p.getFlags(), expected[dir]) << int(dir);
    }
    uint8_t cdb[20];
    for (int i = 0; i < 20; ++i) cdb[i] = static_cast<uint8_t>(i + 1);
    DcdbCbxDpParams p(4, 0, 0, 20, cdb, 0, nullptr, 0, 0, nullptr, 0, 0);
    // The field runs from 32 to 48, so a 20-byte command is cut to 16 and the length byte says 16
    // too. The last four bytes would otherwise land in the data address.
    EXPECT_EQ(bytes(p)[6], 16);
    EXPECT_EQ(0, std::memcmp(bytes(p) + 32, cdb, 16));
    EXPECT_EQ(getLe32(bytes(p) + 48), 0u);  // the CDB does not run into the data address
}

TEST(StpCbxDpParams, BuildsTheSataFrameWithTheLowHalfOfTheDataAddress) {
    uint8_t fis[24], response[20], data[512];
    for (int i = 0; i < 24; ++i) fis[i] = static_cast<uint8_t>(0xA0 + i);
    // The FIS is given as 24 bytes but its field, from 24 to 44, holds 20. It is cut so that the
    // word 0xCAFE right after it stays intact.
    StpCbxDpParams p(8, 5, 3, fis, 24, response, 512, data, 2, 0xCAFE, 0, nullptr, 0, 0);
    const uint8_t* f = bytes(p);
    EXPECT_EQ(f[0], 8);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[4], 5);
    EXPECT_EQ(f[5], 0);  // the LUN is not in this frame
    // This frame has two address entries, one for the response and one for the data.
    EXPECT_EQ(f[7], 2);
    EXPECT_EQ(getLe64(f + 8), addr(f));
    EXPECT_EQ(getLe16(f + 16), 0x17);
    EXPECT_EQ(getLe16(f + 18), 30);
    EXPECT_EQ(getLe32(f + 20), 512u);
    EXPECT_EQ(0, std::memcmp(f + 24, fis, 20));
    EXPECT_EQ(getLe32(f + 44), 0xCAFEu);
    EXPECT_EQ(getLe64(f + 48), addr(response));
    EXPECT_EQ(getLe32(f + 56), 20u);
    // Only four bytes are left before the 64-byte frame ends, so the data address is stored
    // without its upper half.
    EXPECT_EQ(getLe32(f + 60), static_cast<uint32_t>(addr(data)));
    EXPECT_EQ(p.getFisLength(), 20u);
    EXPECT_EQ(p.getKind(), 3u);
}

}  // namespace
