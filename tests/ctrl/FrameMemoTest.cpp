// Within a command run a controller answers a repeated read of its
// description from the run's first reply, until a frame that may change it.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/FrameMemo.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"

namespace {

constexpr uint16_t kMirrorMember = 2;  // a member of the default preset's RAID 10 drive
constexpr uint8_t kOffline = 0x10;

class FrameMemoTest : public vxtest::RaidTest {
protected:
    // The drive's state as the firmware's information block gives it.
    uint16_t driveState(uint16_t deviceId, uint32_t* reference = nullptr) {
        uint8_t info[512] = {};
        DcmdCbxDpParams read(kDcmdPdGetInfo, deviceId, 0, 0, info, sizeof info, 0, 0);
        EXPECT_EQ(controller()->execute(&read), 0u);
        if (reference != nullptr) *reference = getLe32(info + cbxpdinfo::kDeviceId);
        return getLe16(info + cbxpdinfo::kFwState);
    }
};

TEST_F(FrameMemoTest, AChangedDriveIsReadAgainAfterTheChange) {
    startPreset("default");
    const FrameMemo::RunScope run;
    uint32_t reference = 0;
    ASSERT_EQ(driveState(kMirrorMember, &reference), cbxpdinfo::kStateOnline);
    EXPECT_EQ(driveState(kMirrorMember), cbxpdinfo::kStateOnline);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 1u) << "the second read is the first one's reply";

    const uint32_t changes = controller()->changeCount();
    DcmdCbxDpParams offline(kDcmdPdSetState, reference, kOffline, 0, nullptr, 0, 0, 0);
    ASSERT_EQ(controller()->execute(&offline), 0u);
    EXPECT_EQ(controller()->changeCount(), changes + 1);

    EXPECT_EQ(driveState(kMirrorMember), kOffline);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 2u);

    // While the program waits the controller moves on by itself.
    FrameMemo::waitMs(1000);
    EXPECT_EQ(driveState(kMirrorMember), kOffline);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 3u) << "nothing read before a wait is answered after it";
}

TEST_F(FrameMemoTest, OutsideARunAndAfterAFailureEveryReadGoesOut) {
    startPreset("default");
    driveState(kMirrorMember);
    driveState(kMirrorMember);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 2u) << "no run open";

    forgetTrace();
    const FrameMemo::RunScope run;
    failWith(kDcmdPdGetInfo, 0x0C);
    uint8_t info[512] = {};
    DcmdCbxDpParams failed(kDcmdPdGetInfo, kMirrorMember, 0, 0, info, sizeof info, 0, 0);
    EXPECT_NE(controller()->execute(&failed), 0u);
    EXPECT_EQ(driveState(kMirrorMember), cbxpdinfo::kStateOnline);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 2u) << "a failed reply is not kept";
}

}  // namespace
