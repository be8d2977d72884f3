// The simulated firmware's patrol read: which drives a run covers, how a run
// ends by the mode it runs in, and the requests it refuses.
#include "sim/firmware/FwPatrolRead.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimBackground.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::FwPatrolRead;

// Builds the preset anew on each call and returns a copy of its first controller, so a test can
// change the model freely without a running host.
sim::ControllerModel patrolController() {
    sim::HostState s;
    EXPECT_TRUE(sim::SimPresets::build("default", s));
    return s.controllers.at(0);
}

// Configured and spare drives; SSDs only with both the property and the
// patrol-read switch on; a pulled drive is not seen.
TEST(FwPatrolRead, ARunCoversDrivesThatHoldDataOrStandBy) {
    sim::ControllerModel c = patrolController();
    EXPECT_EQ(FwPatrolRead::patrolledDrives(c), 6u) << "five array members and the spare";
    // Online makes the SSD one that a run would cover by its state, so from here on its place in
    // the count depends on the two switches alone: 6 with either off, 7 with both on.
    c.drives[5].state = static_cast<uint8_t>(sim::DriveState::Online);  // an SSD
    struct Case {
        bool property;
        bool patrolSsd;
        uint32_t expected;
    } const cases[] = {{false, false, 6}, {true, false, 6}, {false, true, 6}, {true, true, 7}};
    for (const Case& k : cases) {
        c.ssdPatrolRead = k.property;
        c.patrolSsd = k.patrolSsd;
        EXPECT_EQ(FwPatrolRead::patrolledDrives(c), k.expected) << k.property << k.patrolSsd;
    }
    // The last row left both switches on, so the count stood at 7, and losing drive 0 brings it to
    // 6.
    c.drives[0].pulled = true;
    EXPECT_EQ(FwPatrolRead::patrolledDrives(c), 6u);
}

TEST(FwPatrolRead, AManualRunEndsStoppedAnAutomaticOneReady) {
    for (sim::PatrolMode mode : {sim::PatrolMode::Manual, sim::PatrolMode::Auto}) {
        sim::ControllerModel c = patrolController();
        c.operationSeconds = 100;
        c.patrolMode = static_cast<uint8_t>(mode);
        FwPatrolRead::start(c);
        // The first settle only starts the clock at 1000. The second, 100 s later, gains the whole
        // of the 100 s set as the length of an operation, so the run ends exactly there.
        ASSERT_TRUE(sim::SimBackground::settle(c, 1000));
        ASSERT_TRUE(sim::SimBackground::settle(c, 1100));
        EXPECT_EQ(c.patrolIterations, 1u);
        EXPECT_EQ(c.patrolState,
                  static_cast<uint8_t>(mode == sim::PatrolMode::Auto ? sim::ActivityState::Ready
                                                                     : sim::ActivityState::Stopped));
        EXPECT_EQ(c.settledAt, 0) << "nothing runs any more";
        ASSERT_EQ(c.events.size(), 2u);
        EXPECT_EQ(c.events[1].description, "Patrol Read complete");
    }
}

class FwPatrolReadRequests : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
    // Sends a request without data through the driver path and returns its status; the argument
    // goes into the first mailbox word.
    uint32_t send(uint32_t opcode, uint32_t mbox0) {
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, nullptr, 0, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwPatrolReadRequests, RefusedRequestsChangeNothing) {
    // Word 0 asks for a suspend. It has to come before the start below, while there is no run it
    // could act on.
    EXPECT_EQ(send(kDcmdCtrlPausePatrolRead, 0), sim::kFwInvalidArgs) << "no run to suspend";
    ASSERT_EQ(send(kDcmdCtrlStartPatrolRead, 0), 0u);
    // By now a run is under way, so the refusal can only come from the word's value, not from a
    // missing run.
    EXPECT_EQ(send(kDcmdCtrlPausePatrolRead, 2), sim::kFwInvalidArgs) << "neither suspend nor resume";
    // With the feature switched off, a suspend that would otherwise hold is answered as an unknown
    // command and no longer as a bad argument.
    model().bgOpSuspendResumeSupported = false;
    EXPECT_EQ(send(kDcmdCtrlPausePatrolRead, 0), sim::kFwInvalidCommand);
    EXPECT_FALSE(model().patrolSuspended);

    uint8_t block[208] = {};
    block[0] = 3;  // no such mode
    DcmdCbxDpParams write(kDcmdCtrlSetPatrolReadProps, 0, 0, 0, block, sizeof block, 0, 0);
    EXPECT_EQ(controller()->execute(&write), sim::kFwInvalidArgs);
    EXPECT_EQ(model().patrolMode, static_cast<uint8_t>(sim::PatrolMode::Auto));
}

}  // namespace
