// The simulated controller's manufacturing data, battery FRU, firmware
// variables and clock, as the firmware hands them out through the real
// driver path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/os/SimClock.h"
#include "sim/firmware/SimFirmware.h"

namespace {

// Sets fields in the controller model, reads them back by command and checks the bytes the
// firmware lays out. read() sizes the block to the length it asks for and returns the status, so
// the same helper serves full reads, short reads and refusals.
class FwMfgDataTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    uint32_t read(uint32_t opcode, std::vector<uint8_t>& block, uint32_t length) {
        // The filler is not zero, so a zero found later shows that the command wrote it.
        block.assign(length, 0xEE);
        DcmdCbxDpParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwMfgDataTest, DatesArePackedAndTextsFillTheirFields) {
    // Packs to 31 * 512 + 12 * 32 + 30 = 16286; only the 31 of the year is stored.
    model().mfgDate = "2031-12-30";
    model().mfgReworkDate = "";
    model().serial = "ABCDEFGHIJKLMNOPQRST";
    model().mfgRevision = "R1";
    std::vector<uint8_t> b;
    ASSERT_EQ(read(kDcmdCtrlGetMfgData, b, 32), 0u);
    // Day in bits 0-4, month in 5-8, the year within its century above.
    EXPECT_EQ(getLe16(&b[0]), (31u << 9) | (12u << 5) | 30u);
    // The serial's 20 characters are cut to the field's 16, with no NUL after them. The length has
    // to be given, because the rework date follows directly at byte 18.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2]), 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(getLe16(&b[18]), 0u) << "no rework date";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[20])), "R1");
}

TEST_F(FwMfgDataTest, BatteryFruOnlyWithABattery) {
    model().batteries.at(0).fru = "FRU12345";
    std::vector<uint8_t> b;
    ASSERT_EQ(read(kDcmdCtrlGetBatteryFru, b, 32), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 8), "FRU12345");
    EXPECT_EQ(b[8], 0);
    model().batteries.clear();
    EXPECT_EQ(read(kDcmdCtrlGetBatteryFru, b, 32), sim::kFwNoDevice);
}

TEST_F(FwMfgDataTest, VariablesAreNulTerminatedTextsAndAShortReadGetsWhatFits) {
    model().firmwareVariables = "a=1;delaySOD=7";
    std::vector<uint8_t> b;
    ASSERT_EQ(read(kDcmdCtrlGetFirmwareVariables, b, 1024), 0u);
    // sizeof also counts the literal's own NUL, so 16 bytes are compared, including the empty text
    // that ends the list.
    const char want[] = "a=1\0delaySOD=7\0";
    EXPECT_EQ(std::memcmp(&b[4], want, sizeof want), 0);
    // Four bytes precede the texts, which leaves four of the eight for them.
    ASSERT_EQ(read(kDcmdCtrlGetFirmwareVariables, b, 8), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4]), 3), "a=1");
}

TEST_F(FwMfgDataTest, ClockRunsWithTheHostsAndIsZeroWhenNeverSet) {
    sim::SimClock::instance().pin(1767225600000);  // 2026-01-01 00:00:00
    // A day, an hour, a minute and a second past the pinned midnight: 2 January, 01:01:01.
    model().timeOffset = 86400 + 3600 + 60 + 1;
    std::vector<uint8_t> b;
    ASSERT_EQ(read(kDcmdCtrlGetDateTime, b, 8), 0u);
    EXPECT_EQ(getLe16(&b[0]), 2026u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 2, b.end()), (std::vector<uint8_t>{1, 2, 1, 1, 1, 0}));
    // Outweighs the offset, which is still set: even the year reads as zero.
    model().timeSet = false;
    ASSERT_EQ(read(kDcmdCtrlGetDateTime, b, 8), 0u);
    EXPECT_EQ(b, std::vector<uint8_t>(8, 0));
}

}  // namespace
