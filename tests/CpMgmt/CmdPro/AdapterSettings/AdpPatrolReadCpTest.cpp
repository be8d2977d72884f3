// Patrol read as real runs of the tool on the simulated host: each option's
// report byte for byte, what the controller then holds, and the firmware's
// refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"

namespace {

using sim::ActivityState;
using vxtest::exitLine;
using vxtest::kClearLine;

// The model keeps the state as a plain byte, so the enumerator is converted once here for storing
// and comparing.
constexpr uint8_t kActive = static_cast<uint8_t>(ActivityState::Active);

// Each call of tool is a separate run, so what one option changes reaches the next only through
// the saved host state. Tests write that state with save before a run and read it with load
// afterwards.
class PatrolReadRun : public vxtest::CommandRun {
protected:
    // What INFO prints before its state line, for the controller's fields.
    static std::string infoHead(const sim::ControllerModel& c, const std::string& delayLine) {
        // The mode is fixed as Auto, so this fits only controllers left in that mode. The delay
        // line is passed in whole because its wording differs: "5 hours" for a number,
        // "Continuous" for the special value.
        return "Adapter 0: Patrol Read Information:\n\nPatrol Read Mode: Auto\n" + delayLine +
               "Number of iterations completed: " + std::to_string(c.patrolIterations) + " \n";
    }
};

// A run started, suspended, resumed and stopped, with the information
// between the steps; a second stop finds nothing to stop.
TEST_F(PatrolReadRun, StartSuspendResumeStopAndTheStateInBetween) {
    sim::HostState s = preset("default");
    sim::ControllerModel& c = s.controllers.at(0);
    // The delay is held in seconds: 5 * 3600 = 18000 is reported as 5 hours. Since c refers into
    // s, the save below includes this change.
    c.patrolDelay = 5 * 3600;
    c.patrolIterations = 4;
    save(s);
    // Built after the fields are set, because the iteration count, 4 here, is copied into the
    // text.
    const std::string head = infoHead(c, "Patrol Read Execution Delay: 5 hours\n");
    const std::string ssd = "Patrol Read on SSD Devices: Disabled\n";

    auto started = tool({"-AdpPR", "-Start", "-a0"});
    EXPECT_EQ(started.out, kClearLine + "Adapter 0: Patrol Read is started.\n" + exitLine(0));
    EXPECT_EQ(load().controllers.at(0).patrolState, kActive);

    auto suspended = tool({"-AdpPR", "-Suspend", "-a0"});
    EXPECT_EQ(suspended.out, kClearLine + "Patrol Read Suspend Successfull.\n" + exitLine(0));
    // Suspension is a flag of its own beside patrolState.
    EXPECT_TRUE(load().controllers.at(0).patrolSuspended);
    auto infoSuspended = tool({"-AdpPR", "-Info", "-a0"});
    // While suspended, the report has no line for the completed drives. That line comes back once
    // the run is active again.
    EXPECT_EQ(infoSuspended.out, kClearLine + head + "Current State: Suspend\n" + ssd + exitLine(0));

    auto resumed = tool({"-AdpPR", "-Resume", "-a0"});
    EXPECT_EQ(resumed.out, kClearLine + "Patrol Read Resume Successfull.\n" + exitLine(0));
    auto infoActive = tool({"-AdpPR", "-Info", "-a0"});
    EXPECT_EQ(infoActive.out, kClearLine + head +
                                  "Current State: Active\nAdapter 0: Number of PDs completed: 0\n" + ssd +
                                  exitLine(0));

    auto stopped = tool({"-AdpPR", "-Stop", "-a0"});
    EXPECT_EQ(stopped.out, kClearLine + "Adapter 0: Patrol Read is stopped.\n" + exitLine(0));
    EXPECT_EQ(load().controllers.at(0).patrolState, static_cast<uint8_t>(ActivityState::Stopped));
    // The second attempt uses the other spelling, -Abort. Finding nothing to stop is reported as a
    // message and still ends with status 0.
    auto again = tool({"-AdpPR", "-Abort", "-a0"});
    EXPECT_EQ(again.out, kClearLine + "No Patrol Read is in progress\n" + exitLine(0));
    EXPECT_EQ(again.status, 0);
}

// A controller without a drive to read refuses the start with 88.
TEST_F(PatrolReadRun, StartWithNothingToReadGives88) {
    save(preset("two-controllers"));
    auto r = tool({"-AdpPR", "-Start", "-a0"});
    // Searching backwards from position 0 can match only at the very start, so this compares the
    // beginning of the output and leaves the text after the message open. The exit status is
    // checked separately.
    EXPECT_EQ(r.out.rfind(
                  kClearLine +
                      "Adapter 0: Patrol Read can't be started, as PDs are either not ONLINE, or are in a VD "
                      "with an active process, or are in an excluded VD \n",
                  0),
              0u)
        << r.out;
    EXPECT_EQ(r.status, 88);
}

// With patrol read disabled the firmware answers the stop with 39: the run
// counts as stopped, the status stays the result.
TEST_F(PatrolReadRun, StopAnsweredWith39CountsAsStopped) {
    sim::HostState s = preset("default");
    // Both fields are needed: the state must be active so that there is a run to stop, and the
    // disabled mode brings the answer 39.
    s.controllers.at(0).patrolMode = static_cast<uint8_t>(sim::PatrolMode::Disabled);
    s.controllers.at(0).patrolState = kActive;
    save(s);
    auto r = tool({"-AdpPR", "-Stop", "-a0"});
    EXPECT_EQ(r.out.rfind(kClearLine + "Adapter 0: Patrol Read is stopped.\n", 0), 0u) << r.out;
    EXPECT_EQ(r.status, 39);
}

// The controller lacks support for suspending background operations. The run is active, so the
// refusal comes from the missing support and not from an idle patrol read.
TEST_F(PatrolReadRun, SuspendWhereTheFirmwareDoesNotAllowIt) {
    sim::HostState s = preset("default");
    s.controllers.at(0).bgOpSuspendResumeSupported = false;
    s.controllers.at(0).patrolState = kActive;
    save(s);
    auto r = tool({"-AdpPR", "-Suspend", "-a0"});
    EXPECT_EQ(r.out, kClearLine + "FW Not Allowed Suspend-Resume on BG Operations.\n" + exitLine(1));
    // The refused request must leave the saved run unsuspended.
    EXPECT_FALSE(load().controllers.at(0).patrolSuspended);
}

TEST_F(PatrolReadRun, ResumeRefusedShowsTheStatus) {
    save(preset("default"));  // no run to resume: the firmware refuses
    auto r = tool({"-AdpPR", "-Resume", "-a0"});
    char status[8];
    // The status is printed as at least four hexadecimal digits, and the expected text is made
    // from the constant so that it follows the simulator's value.
    std::snprintf(status, sizeof status, "%.4x", sim::kFwInvalidArgs);
    EXPECT_EQ(r.out.rfind(kClearLine + "Patrol Read Resume Fail retCode = 0x" + status + " \n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.status, sim::kFwInvalidArgs);
}

// 0 hours runs continuously: set as "Immediate", shown as "Continuous".
TEST_F(PatrolReadRun, DelayInHoursAndContinuous) {
    save(preset("default"));
    auto five = tool({"-AdpPR", "-SetDelay", "5", "-a0"});
    EXPECT_EQ(five.out,
              kClearLine + "Adapter 0: Patrol Read Execution Delay is set to 5 hours.\n" + exitLine(0));
    // Five hours are stored as 5 * 3600 = 18000 seconds.
    EXPECT_EQ(load().controllers.at(0).patrolDelay, 18000u);

    auto zero = tool({"-AdpPR", "-SetDelay", "0", "-a0"});
    EXPECT_EQ(zero.out,
              kClearLine + "Adapter 0: Patrol Read Execution Delay is set to Immediate.\n" + exitLine(0));
    const sim::ControllerModel c = load().controllers.at(0);
    // An entry of 0 is not stored as 0 seconds. The controller holds the largest 32-bit value
    // instead, and the information option turns that value into "Continuous".
    EXPECT_EQ(c.patrolDelay, 0xFFFFFFFFu);
    auto info = tool({"-AdpPR", "-Info", "-a0"});
    EXPECT_EQ(info.out, kClearLine + infoHead(c, "Patrol Read Execution Delay: Continuous\n") +
                            "Current State: Ready\nPatrol Read on SSD Devices: Disabled\n" + exitLine(0));
}

TEST_F(PatrolReadRun, ModeAndSsdsWhereThePropertiesAllowThem) {
    save(preset("default"));
    auto manual = tool({"-AdpPR", "-EnblMan", "-a0"});
    EXPECT_EQ(manual.out, kClearLine + "Adapter 0: Patrol Read Mode is set to MANUAL.\n" + exitLine(0));
    // This mode also serves the last check of the test, which needs a value other than the
    // preset's to show that setting the SSD option leaves it alone.
    EXPECT_EQ(load().controllers.at(0).patrolMode, static_cast<uint8_t>(sim::PatrolMode::Manual));

    auto refused = tool({"-AdpPR", "-SSDPatrolReadEnbl", "-a0"});
    EXPECT_EQ(refused.out,
              kClearLine + "Adapter 0: Failed to set Patrol Read on SSD devices\n" + exitLine(1));
    EXPECT_FALSE(load().controllers.at(0).patrolSsd);

    // The state is loaded again instead of built from the preset, so the manual mode set above
    // survives. Only the property that permits patrol read on SSDs is switched on.
    sim::HostState s = load();
    s.controllers.at(0).ssdPatrolRead = true;
    save(s);
    auto enabled = tool({"-AdpPR", "-SSDPatrolReadEnbl", "-a0"});
    EXPECT_EQ(enabled.out,
              kClearLine + "Adapter 0: Patrol Read on SSD devices is set to ENABLED.\n" + exitLine(0));
    const sim::ControllerModel c = load().controllers.at(0);
    EXPECT_TRUE(c.patrolSsd);
    EXPECT_EQ(c.patrolMode, static_cast<uint8_t>(sim::PatrolMode::Manual)) << "the rest of the block is kept";
}

// The controller keeps the count in one byte: 256 is refused before
// anything is sent, never cut to 0.
TEST_F(PatrolReadRun, MaxConcurrentDrivesUpToOneByte) {
    sim::HostState s = preset("default");
    // The starting value 9 differs from 0, which is what 256 would become in one byte, so a cut
    // value could not pass for an unchanged one.
    s.controllers.at(0).patrolMaxConcurrent = 9;
    save(s);
    auto tooMany = tool({"-AdpPR", "-MaxConcurrentPd", "256", "-a0"});
    EXPECT_EQ(tooMany.out, kClearLine + "Invalid value provided! Valid values are 0 ~ 255.\n" +
                               "Failed to parse command. Use -h option for usage.\n" + exitLine(1));
    EXPECT_EQ(load().controllers.at(0).patrolMaxConcurrent, 9);

    auto most = tool({"-AdpPR", "-MaxConcurrentPd", "255", "-a0"});
    EXPECT_EQ(most.out,
              kClearLine + "Adapter 0: max concurrent PD value for Patrol Read is set.\n" + exitLine(0));
    // 255 is the largest value one byte holds, and it is stored unchanged.
    EXPECT_EQ(load().controllers.at(0).patrolMaxConcurrent, 255);
}

// The start is kept as local wall-clock seconds since 2000-01-01, whatever
// the zone and the season.
TEST_F(PatrolReadRun, StartTimeIsLocalWallClockSecondsSince2000) {
    // 2000-01-01 to 2026-07-15: 26 years with 7 leap days, then 181 + 14 days.
    const uint32_t expected = (26u * 365 + 7 + 181 + 14) * 86400 + 5 * 3600;
    // The second zone is on summer time in July, two hours ahead of UTC. A conversion through UTC
    // would be off by 7200 seconds there, while the expected 837406800 is the same for both zones.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        SCOPED_TRACE(zone);
        env_["TZ"] = zone;
        // A fresh state for each zone, so the second pass cannot succeed on the start time stored
        // by the first.
        save(preset("default"));
        auto r = tool({"-AdpPR", "-SetStartTime", "20260715", "5", "-a0"});
        EXPECT_EQ(r.out, kClearLine + "Adapter 0: Patrol Read start time is set.\n" + exitLine(0));
        EXPECT_EQ(load().controllers.at(0).patrolNextStart, expected);
    }
}

}  // namespace
