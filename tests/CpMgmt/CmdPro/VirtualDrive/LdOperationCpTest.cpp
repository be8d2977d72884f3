// The background operations of virtual drives (-LDCC, -LDInit, -LDBI) as
// in-process runs on the simulated `default` host (target 0 a RAID 1,
// target 1 a RAID 5): what each run prints, what the controller then holds,
// and the refusals of the command and of the firmware.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/os/SimClock.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr int64_t kPinnedMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
constexpr uint32_t kExitFailed = 1;           // what a failure (0xFFFFFFFF) exits with

class LdOperationRun : public vxtest::InProcessToolRunTest {
protected:
    // `default` on a pinned clock, so that operations move with the waits only.
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        installPreset("default", change);
        host().clockPinned = true;
        sim::SimClock::instance().pin(kPinnedMs);
    }
    sim::VirtualDriveModel& vd(size_t index) { return model().virtualDrives.at(index); }
    void expectRun(std::vector<std::string> words, const std::string& printed, uint32_t exitCode) {
        SCOPED_TRACE(words.front() + " " + words.at(1));
        auto r = run(std::move(words));
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(exitCode));
        EXPECT_EQ(r.exitCode, exitCode);
    }
    // A firmware status ends the run with its description after what the
    // command printed.
    void expectFirmwareRefusal(std::vector<std::string> words, const std::string& printed, uint32_t status) {
        SCOPED_TRACE(words.front() + " " + words.at(1));
        auto r = run(std::move(words));
        EXPECT_EQ(r.out.rfind(clearLine() + printed + "\nFW error description: ", 0), 0u) << r.out;
        EXPECT_EQ(r.exitCode, status);
    }
};

// A check started, shown as it moves on between runs, suspended, resumed
// and aborted; each step is what the next one finds.
TEST_F(LdOperationRun, CheckStartedSuspendedResumedAndAborted) {
    startDefault();
    expectRun({"-LDCC", "-Start", "-L1", "-a0"},
              "Start Check Consistency on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_TRUE(vd(1).ccRunning);
    // Ten minutes between two runs of an hour-long check.
    sim::SimClock::instance().advanceMs(600'000);
    expectRun({"-LDCC", "-ShowProg", "-L1", "-a0"},
              "Check Consistency on VD #1 (target id #1) Completed 16% in 10 Minutes.\n", 0);
    expectRun({"-LDCC", "-Suspend", "-L1", "-a0"}, "CC/BGI Suspend operation successful on VD - 1 \n", 0);
    EXPECT_TRUE(vd(1).ccPaused);
    expectRun({"-LDCC", "-ShowProg", "-L1", "-a0"}, "LD-CC is in Suspend Stage\n", 0);
    expectRun({"-LDCC", "-Suspend", "-L1", "-a0"}, "CC/BGI Suspend not allowed operation on this VD = 1 \n",
              0);
    expectRun({"-LDCC", "-Resume", "-L1", "-a0"}, "CC/BGI Resume operation successful on VD - 1 \n", 0);
    EXPECT_FALSE(vd(1).ccPaused);
    expectRun({"-LDCC", "-Abort", "-L1", "-a0"},
              "Abort Check Consistency on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_FALSE(vd(1).ccRunning);
    expectRun({"-LDCC", "-Abort", "-L1", "-a0"}, "Check Consistency on VD #1 is not in progress.\n", 0);
}

// Progress 32768 after 125 s is 50 % and 2 minutes; each listed drive gets
// its line, one that does not exist its message, and the last drive's
// status is the result.
TEST_F(LdOperationRun, ShowProgressOfEachListedDrive) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives.at(1).ccRunning = true;
        c.virtualDrives.at(1).ccProgress = 32768;
        c.virtualDrives.at(1).ccElapsed = 125;
        c.virtualDrives.at(0).bgiRunning = true;
        c.virtualDrives.at(0).bgiProgress = 16384;
        c.virtualDrives.at(0).bgiElapsed = 59;
    });
    expectRun({"-LDCC", "-ShowProg", "-L0,7,1", "-a0"},
              "Check Consistency on VD #0 is not in progress.\n"
              "Adapter 0: Virtual Drive 7 Does not Exist.\n"
              "Check Consistency on VD #1 (target id #1) Completed 50% in 2 Minutes.\n",
              0);
    expectRun({"-LDBI", "-ShowProg", "-LALL", "-a0"},
              "Background Initialization on VD #0 (target id #0) Complete 25% in 0 Minutes.\n"
              "Background Initialization on VD #1 is not in Progress.\n",
              0);
    expectRun({"-LDInit", "-ShowProg", "-L1,7", "-a0"},
              "Initialization on VD #1 is not in progress.\nAdapter 0: Virtual Drive 7 Does not Exist.\n",
              kExitFailed);
}

// A check needs a drive whose allowed operations include it, and one that
// is consistent unless forced.
TEST_F(LdOperationRun, CheckStartRefusals) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives.at(0).consistent = false;
        c.virtualDrives.at(1).allowedOps &= ~(1u << 2);
    });
    expectRun({"-LDCC", "-Start", "-L1", "-a0"},
              "Adapter 0: Check Consistency is not possible on Virtual drive 1 at this time.\n", 0);
    expectRun(
        {"-LDCC", "-Start", "-L0", "-a0"},
        "The virtual disk has not been initialized.  Running a consistency check may result in inconsistent "
        "messages in the log.\n",
        kExitFailed);
    EXPECT_FALSE(vd(0).ccRunning);
    expectRun({"-LDCC", "-Start", "-Force", "-L0", "-a0"},
              "Start Check Consistency on Virtual Drive 0 (target id: 0) Success.\n", 0);
    EXPECT_TRUE(vd(0).ccRunning);
    // The firmware refuses a second check: its status is the result.
    failOnce(kDcmdLdStartConsistencyCheck, 0x33);
    expectFirmwareRefusal({"-LDCC", "-Start", "-Force", "-L0", "-a0"},
                          "Start Check Consistency on Virtual Drive 0 (target id: 0) Failed.\n", 0x33);
}

// Fast initialization is done at once; a full one runs on the clock and
// can be aborted, after which the drive is no longer consistent.
TEST_F(LdOperationRun, InitializationFastFullAndAborted) {
    startDefault([](sim::ControllerModel& c) { c.virtualDrives.at(1).consistent = false; });
    expectRun({"-LDInit", "-Start", "-L1", "-a0"},
              "Start Initialization on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_TRUE(vd(1).consistent);
    EXPECT_EQ(sent(kDcmdLdStartInit).at(0)[1] & 0xFF, 0u) << "fast";
    expectRun({"-LDInit", "-Start", "-Full", "-L1", "-a0"},
              "Start Initialization on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_EQ(sent(kDcmdLdStartInit).at(0)[1] & 0xFF, 1u) << "full";
    EXPECT_TRUE(vd(1).fgiRunning);
    expectRun({"-LDInit", "-Abort", "-L1", "-a0"},
              "Abort Initialization on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_FALSE(vd(1).fgiRunning);
    EXPECT_FALSE(vd(1).consistent);
}

// A background initialization is stopped with the check's stop command;
// its setting is switched and shown through the drive's properties.
TEST_F(LdOperationRun, BackgroundInitializationAbortAndSetting) {
    startDefault([](sim::ControllerModel& c) { c.virtualDrives.at(1).bgiRunning = true; });
    expectRun({"-LDBI", "-Abort", "-L1", "-a0"},
              "Abort Background Initialization on Virtual Drive 1 (target id: 1) Success.\n", 0);
    EXPECT_EQ(sent(kDcmdLdStopConsistencyCheck).size(), 1u);
    EXPECT_FALSE(vd(1).bgiRunning);

    expectRun({"-LDBI", "-Dsbl", "-L1", "-a0"},
              "Background Initialization is Disabled on VD 1 (target id: 1) on Adapter 0\n", 0);
    EXPECT_TRUE(vd(1).bgiDisabled);
    expectRun({"-LDBI", "-GetSetting", "-LALL", "-a0"},
              "Background Initialization is Enabled on VD 0 (target id: 0) on Adapter 0\n"
              "Background Initialization is Disabled on VD 1 (target id: 1) on Adapter 0\n",
              0);
    failOnce(kDcmdLdSetProperties, 0x0C);
    expectFirmwareRefusal({"-LDBI", "-Enbl", "-L1", "-a0"},
                          "Failed to Enable Background Initialization on VD 1 on Adapter 0\n", 0x0C);
    EXPECT_TRUE(vd(1).bgiDisabled);
}

// Suspend and resume ask the controller first: without the capability
// nothing is sent for any drive. A refused resume shows the status.
TEST_F(LdOperationRun, SuspendAndResumeRefusals) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives.at(1).bgiRunning = true;
        c.virtualDrives.at(1).bgiPaused = true;
    });
    failOnce(kDcmdLdPauseOperation, 0x34);
    expectFirmwareRefusal({"-LDBI", "-Resume", "-L1", "-a0"},
                          "CC/BGI Resume operation failed on VD - 1 retCode = 0x34\n", 0x34);
    EXPECT_TRUE(vd(1).bgiPaused);

    model().bgOpSuspendResumeSupported = false;
    expectRun({"-LDBI", "-Resume", "-LALL", "-a0"}, "FW Not Allowed Suspend-Resume on BG Operations.\n",
              kExitFailed);
    EXPECT_TRUE(sent(kDcmdLdPauseOperation).empty());
}

// A new drive with parity that nothing initialised begins its background
// initialization on its own, which the commands then show and suspend.
TEST_F(LdOperationRun, ANewParityDriveBeginsItsBackgroundInitialization) {
    startDefault([](sim::ControllerModel& c) { c.mixSasSataSsd = true; });
    std::string added;
    std::string why;
    ASSERT_TRUE(sim::SimEntityKinds::find("enclosure")->set(host(), "252", {"slots=12"}, true, why)) << why;
    ASSERT_TRUE(sim::SimEntityKinds::find("drive")->add(
        host(), "", {"enclosure=252", "slot=8", "media=ssd", "interface=sata"}, added, why))
        << why;
    auto made = run({"-CfgLdAdd", "-r5[252:5,252:6,252:8]", "-a0"});
    ASSERT_EQ(made.exitCode, 0u) << made.out;
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    EXPECT_TRUE(vd(2).bgiRunning);
    expectRun({"-LDBI", "-ShowProg", "-L2", "-a0"},
              "Background Initialization on VD #2 (target id #2) Complete 0% in 0 Minutes.\n", 0);
    expectRun({"-LDCC", "-Suspend", "-L2", "-a0"}, "CC/BGI Suspend operation successful on VD - 2 \n", 0);
    EXPECT_TRUE(vd(2).bgiPaused);
}

TEST_F(LdOperationRun, NoVirtualDriveConfigured) {
    installPreset("two-controllers");
    expectRun({"-LDCC", "-ShowProg", "-LALL", "-a0"}, "Adapter 0: No Virtual Drive Configured.\n",
              kExitFailed);
}

}  // namespace
