// The simulated firmware's consistency-check schedule has room for 74
// excluded virtual drives: a block that claims more is refused whole.
#include <gtest/gtest.h>

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

class FwCcScheduleTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
};

TEST_F(FwCcScheduleTest, MoreExclusionsThanRoomAreRefused) {
    uint8_t block[168] = {};
    block[0] = 1;
    block[3] = 75;  // the ids that follow are all target 0, which exists
    DcmdCbxDpParams write(kDcmdCtrlSetCcSchedule, 0, 0, 0, block, sizeof block, 0, 0);
    EXPECT_EQ(controller()->execute(&write), sim::kFwInvalidArgs);
    EXPECT_TRUE(model().ccScheduleExcluded.empty());
    block[3] = 74;
    EXPECT_EQ(controller()->execute(&write), 0u);
    EXPECT_EQ(model().ccScheduleExcluded.size(), 74u);
}

}  // namespace
