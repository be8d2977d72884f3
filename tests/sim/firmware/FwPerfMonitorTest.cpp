// The simulated controller's performance monitor through the driver path:
// start and stop and the intervals it refuses without a change, the results'
// length per configuration, and a short probe of them.
#include <gtest/gtest.h>

#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

class FwPerfMonitorTest : public vxtest::RaidTest {
protected:
    // Support is switched on over the preset so that requests get as far as the interval checks.
    void SetUp() override {
        startPreset("default");
        model().perfMonitorSupported = true;
    }
    // The word is the interval itself: 30 starts the monitor with that interval and 0 stops it.
    uint32_t startStop(uint32_t word0) {
        DcmdCbxDpParams p(kDcmdCtrlStartStopPerfMon, word0, 0, 0, nullptr, 0, 0, 0);
        return controller()->execute(&p);
    }
    // Fills the block with 0xEE first, so a field the firmware failed to write does not pass for a
    // zero or a small count.
    uint32_t results(std::vector<uint8_t>& block, uint32_t length) {
        block.assign(length, 0xEE);
        DcmdCbxDpParams p(kDcmdCtrlGetPerfMonResults, 0, 0, 0, block.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwPerfMonitorTest, IntervalsOutsideADayAreRefusedWithoutAChange) {
    ASSERT_EQ(startStop(30), 0u);
    EXPECT_TRUE(model().perfMonRunning);
    EXPECT_EQ(model().perfMonInterval, 30);
    // A day has 1440 minutes, so 1441 is the first value too long. 0x10005 holds a valid 5 in its
    // low 16 bits and would pass if the word were cut to 16 bits before the check.
    for (uint32_t word0 : {1441u, 0x10005u}) EXPECT_EQ(startStop(word0), sim::kFwInvalidArgs) << word0;
    EXPECT_TRUE(model().perfMonRunning);
    EXPECT_EQ(model().perfMonInterval, 30);
    ASSERT_EQ(startStop(0), 0u);
    EXPECT_FALSE(model().perfMonRunning);

    model().perfMonitorSupported = false;
    EXPECT_EQ(startStop(5), sim::kFwInvalidCommand);
    EXPECT_FALSE(model().perfMonRunning);
}

TEST_F(FwPerfMonitorTest, TheResultsHoldAnEntryPerDriveAndAShortProbeGetsTheirHead) {
    model().perfMonPeriod = 60;
    // Turning one drive into a cache volume gives the results one entry of each sort.
    model().virtualDrives[1].ssdCache = true;
    std::vector<uint8_t> block;
    // 388 bytes is exactly the whole: the virtual-drive part starts at 260 and is 8 + 120 = 128
    // long.
    ASSERT_EQ(results(block, 48 + 224 + 116), 0u);
    EXPECT_EQ(getLe32(&block[0]), 40u + 104 + 116) << "the virtual-drive part follows the cache part";
    EXPECT_EQ(getLe32(&block[4]), 60u);
    EXPECT_EQ(getLe16(&block[36]), 1u) << "SSD cache volumes";
    EXPECT_EQ(getLe16(&block[38]), 1u) << "ordinary virtual drives";
    EXPECT_EQ(block[40 + 104], 1u) << "the cache volume's target";
    EXPECT_EQ(getLe32(&block[260]), 8u + 120) << "the part's length";

    // The head still gives 260 as the offset of the virtual-drive part, although only 16 bytes are
    // sent.
    ASSERT_EQ(results(block, 16), 0u);
    EXPECT_EQ(getLe32(&block[0]), 260u);
    EXPECT_EQ(getLe32(&block[4]), 60u);
}

}  // namespace
