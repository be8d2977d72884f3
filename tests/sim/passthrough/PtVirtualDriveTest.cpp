// What the simulated virtual drives answer: the identification that
// operating-system disks are matched by, and the first block.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/passthrough/SimPassThrough.h"
#include "sim/passthrough/PtTestSupport.h"

namespace {

using vxtest::be16;

class PtVirtualDriveTest : public vxtest::PtTest {};

// The INQUIRY of the disk matching: page 0x83, allocation 96; its first
// designator is of type 3 and the identifier is the first byte 3 + 4 bytes,
// at most 64, different for each virtual drive.
TEST_F(PtVirtualDriveTest, DeviceIdentificationTellsTheVirtualDrivesApart) {
    std::vector<std::vector<uint8_t>> ids;
    for (uint8_t target : {0, 1}) {
        auto a = vd(target, {0x12, 0x01, 0x83, 0x00, 96, 0x00}, 96);
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.data[0], 0x00);
        EXPECT_EQ(a.data[1], 0x83);
        EXPECT_EQ(a.data[5] & 0x0F, 3);
        const size_t length = a.data[3] + 4u;
        ASSERT_LE(length, 64u);
        ids.emplace_back(a.data.begin(), a.data.begin() + static_cast<long>(length));
    }
    EXPECT_NE(ids[0], ids[1]);
    const auto again = vd(0, {0x12, 0x01, 0x83, 0x00, 96, 0x00}, 96).data;
    EXPECT_TRUE(std::equal(ids[0].begin(), ids[0].end(), again.begin())) << "the same on every request";

    auto std = vd(0, {0x12, 0, 0, 0, 0xFF, 0}, 96);
    ASSERT_EQ(std.status, 0u);
    EXPECT_EQ(std.data[0], 0x00);
    auto pages = vd(0, {0x12, 1, 0x00, 0, 0xFF, 0}, 16);
    ASSERT_EQ(be16(pages.data, 2), 2u);
    EXPECT_EQ(pages.data[5], 0x83);
}

// READ (10) of block 0, 512 bytes, as the virtual drive's first-sector read
// sends it.
TEST_F(PtVirtualDriveTest, FirstBlockReadsAndBlocksPastTheEndAreRefused) {
    auto a = vd(0, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 512);
    ASSERT_EQ(a.status, 0u);
    EXPECT_TRUE(std::all_of(a.data.begin(), a.data.end(), [](uint8_t b) { return b == 0; }));

    const uint32_t last = static_cast<uint32_t>(model().virtualDrives[0].blocks);
    a = vd(0,
           {0x28, 0, uint8_t(last >> 24), uint8_t(last >> 16), uint8_t(last >> 8), uint8_t(last), 0, 0, 1, 0},
           512);
    EXPECT_EQ(a.status, sim::kFwScsiError);
    EXPECT_EQ(a.senseKey(), 0x05);
    EXPECT_EQ(a.asc(), 0x21);

    EXPECT_EQ(vd(9, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 512).status, sim::kFwNoDevice);
}

}  // namespace
