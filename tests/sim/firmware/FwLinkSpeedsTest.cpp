// The simulated firmware's link speeds: a speed it cannot take is refused and
// nothing waits for the reboot; one it takes waits for it, and setting the
// speed in use again withdraws the waiting change.
#include <gtest/gtest.h>

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

// Sends link speed commands through the controller and checks the status together with the pending
// list. A host link speed that is taken answers kRebootNeeded and a PHY speed answers kFwOk, yet
// both only wait in the list while the model keeps the speeds in use. A later command works on
// what is already waiting.
constexpr uint8_t kRebootNeeded = 0x59;

class FwLinkSpeedsTest : public vxtest::RaidTest {
protected:
    uint32_t send(uint32_t opcode, uint8_t byte0, uint8_t byte1 = 0) {
        // The bytes not named here are zero. The host link command uses byte0 for the speed; the
        // PHY command takes the PHY in byte0 and its speed code in byte1.
        const uint8_t mbox[12] = {byte0, byte1};
        DcmdCbxDpParams params(opcode, mbox, nullptr, 0, 0, 0);
        return controller()->execute(&params);
    }
};

TEST_F(FwLinkSpeedsTest, HostLinkSpeed) {
    startPreset("default", [](sim::ControllerModel& c) {
        c.hostLinkSpeed = 1;
        c.hostLinkSpeedMax = 3;
    });
    model().hostLinkSpeedMax = 0;
    EXPECT_EQ(send(kDcmdCtrlSetHostLinkSpeed, 2), sim::kFwUnknownOpcode) << "the speed cannot be set";
    model().hostLinkSpeedMax = 3;
    // 0 and 4 lie just outside the range of 1 to 3 that a maximum of 3 allows.
    EXPECT_EQ(send(kDcmdCtrlSetHostLinkSpeed, 0), sim::kFwInvalidArgs);
    EXPECT_EQ(send(kDcmdCtrlSetHostLinkSpeed, 4), sim::kFwInvalidArgs);
    EXPECT_TRUE(state().pending.empty());

    EXPECT_EQ(send(kDcmdCtrlSetHostLinkSpeed, 3), kRebootNeeded);
    ASSERT_EQ(state().pending.size(), 1u);
    EXPECT_EQ(state().pending[0].field, "host.link-speed");
    EXPECT_EQ(state().pending[0].value, "3");
    EXPECT_EQ(model().hostLinkSpeed, 1);
    // Still answers kRebootNeeded although nothing waits afterwards, so the status alone does not
    // tell whether a change is pending.
    EXPECT_EQ(send(kDcmdCtrlSetHostLinkSpeed, 1), kRebootNeeded);
    EXPECT_TRUE(state().pending.empty()) << "back to the speed in use";
}

TEST_F(FwLinkSpeedsTest, PhyLinkSpeedRefusals) {
    startPreset("default", [](sim::ControllerModel& c) {
        // Four PHYs are numbered 0 to 3, which makes 4 the first one refused.
        c.phyCount = 4;
        c.deviceInterface = 0x10;
    });
    struct Case {
        const char* what;
        uint8_t phy;
        uint8_t speed;
    } const cases[] = {
        {"a PHY the controller does not have", 4, 1},
        {"an unknown speed code", 0, 3},
        {"12 Gb/s on a controller without it", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(kDcmdPhySetLinkSpeed, c.phy, c.speed), sim::kFwInvalidArgs);
        EXPECT_TRUE(state().pending.empty());
    }
    EXPECT_EQ(send(kDcmdPhySetLinkSpeed, 3, 2), sim::kFwOk);
    ASSERT_EQ(state().pending.size(), 1u);
    // One speed code for each PHY, in PHY order: code 2 for PHY 3 comes last.
    EXPECT_EQ(state().pending[0].value, "0,0,0,2");
    EXPECT_EQ(send(kDcmdPhySetLinkSpeed, 1, 4), sim::kFwOk);
    // Built from the waiting list. Starting from the model's own empty list would have lost the 2
    // of PHY 3.
    EXPECT_EQ(state().pending[0].value, "0,4,0,2") << "on top of the waiting change";
    EXPECT_TRUE(model().phyLinkSpeeds.empty());
}

}  // namespace
