// The fixture itself: the default preset's controller is found and a
// firmware command sent to it is counted.
#include "raid/RaidTestSupport.h"

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"

namespace {

using vxtest::RaidTest;

TEST_F(RaidTest, FindsTheControllerAndCountsItsCommands) {
    startPreset("default");
    ASSERT_NE(controller(0), nullptr);
    EXPECT_EQ(controller(1), nullptr);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 0u);
    uint8_t block[64] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetProperties, 0, 0, 0, block, 0, 0, 0);
    EXPECT_EQ(controller(0)->execute(&read), 0u);
    EXPECT_EQ(lengths(kDcmdCtrlGetProperties), std::vector<uint32_t>{64});
    EXPECT_EQ(block[8], model().rebuildRate);
}

}  // namespace
