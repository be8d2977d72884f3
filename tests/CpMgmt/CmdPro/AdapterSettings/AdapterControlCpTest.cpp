// The controller's date and time, automatic rebuild, shutdown, restart and
// downgrade on a simulated controller, in-process.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/AdapterSettings/AdpAutoRbldCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpDowngradeCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpRestartCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetGetTimeCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpShutDownCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"
#include "parsers/AdapterSettings/AdpDowngradeParser.h"
#include "parsers/AdapterSettings/AdpRestartParser.h"
#include "parsers/AdapterSettings/AdpShutDownParser.h"
#include "parsers/AdapterSettings/AdpTimeParser.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// Executes command processors in-process against a simulated host and checks three things: the
// console text, the result code and the simulated controller's model. SetUp builds the host from
// the "default" preset and pins its clock. The helpers build a parsed record and its processor and
// hand both to run(), which executes them on controller 0 and captures what is printed. Tests then
// change the model directly or inject a failing status with failWith(), so state carries over from
// one command to the next within a test.
class AdapterControlCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        s.clockPinned = true;
        s.clockMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
        start(s);
    }
    // Wraps controller 0 and opens a new console capture for each call, so the returned text
    // belongs to this one command. The code from execute() goes out through result. RaidManager is
    // emptied after every command because a test runs several of them in a row.
    std::string run(CommandProcessor& cp, ParsedObject& record, uint32_t* result) {
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        *result = cp.execute(&cpc, &record);
        RaidManager::deleteAll();
        return console.text();
    }
    std::string setTime(const ControllerTime& t, uint32_t* result) {
        AdpTimeParsedObject record(TOKEN_SETTIME, 0, t);
        AdpSetGetTimeCp cp;
        return run(cp, record, result);
    }
    std::string getTime(uint32_t* result) {
        // A read has no time to pass on, so the record holds the parser's no-year marker and an
        // hour of 255, outside the 0 to 23 a real time can have.
        AdpTimeParsedObject record(TOKEN_GETTIME, 0, {AdpTimeParser::kNoYear, 0, 0, 255, 0, 0, 0});
        AdpSetGetTimeCp cp;
        return run(cp, record, result);
    }
    std::string autoRebuild(uint16_t option, uint32_t* result) {
        AdpAutoRbldParsedObject record(TOKEN_ADPAUTORBLD, option, 0);
        AdpAutoRbldCp cp;
        return run(cp, record, result);
    }
};

TEST_F(AdapterControlCpTest, DateAndTimeSetThenShownMonthFirst) {
    // Starting at 1 means the later check for 0 can pass only if the command really wrote its
    // result.
    uint32_t result = 1;
    EXPECT_EQ(setTime({2012, 2, 29, 7, 5, 9, 0}, &result), "New date/time is set on Adapter 0\n");
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(model().timeSet);
    // The pinned clock lets the read give back exactly the second that was set. Single digits are
    // padded: month 2 becomes 02, and 7, 5, 9 becomes 07:05:09.
    EXPECT_EQ(getTime(&result), "\nAdapter 0:\n    Date: 02/29/2012\n    Time: 07:05:09\n");
    EXPECT_EQ(result, 0u);
}

// The command line lets every fourth year have 29 February; the controller
// knows the calendar and refuses a date that does not exist, and one its
// clock cannot count, changing nothing.
TEST_F(AdapterControlCpTest, TheControllerRefusesADateItCannotKeep) {
    // Each case breaks one rule: 2100 divides by 100 but not by 400, so it has no 29 February; the
    // second is the last second of 1999; June has 30 days; hours end at 23.
    const struct {
        const char* name;
        ControllerTime t;
    } cases[] = {
        {"29 February 2100", {2100, 2, 29, 12, 0, 0, 0}},
        {"before the controller's epoch", {1999, 12, 31, 23, 59, 59, 0}},
        {"31 June", {2020, 6, 31, 0, 0, 0, 0}},
        {"hour 24", {2020, 6, 30, 24, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are reset for every case, so an earlier one cannot hide a change. The 42 is
        // only a recognisable value that must still be there after the refusal.
        model().timeSet = false;
        model().timeOffset = 42;
        uint32_t result = 0;
        EXPECT_EQ(setTime(c.t, &result), "Failed to Set data on Adapter 0\n");
        EXPECT_EQ(result, 3u) << "the firmware's status";
        EXPECT_FALSE(model().timeSet);
        EXPECT_EQ(model().timeOffset, 42);
    }
    uint32_t result = 1;
    // 2000 divides by 400, so its 29 February exists, unlike that of 2100.
    EXPECT_EQ(setTime({2000, 2, 29, 0, 0, 0, 0}, &result), "New date/time is set on Adapter 0\n")
        << "a leap year of the century rule";
}

TEST_F(AdapterControlCpTest, DateAndTimeFailures) {
    uint32_t result = 0;
    // The injected status comes back unchanged as the result.
    failWith(kDcmdCtrlGetDateTime, 0x0C);
    EXPECT_EQ(getTime(&result), "Failed to get data on Adapter 0\n");
    EXPECT_EQ(result, 0x0Cu);
    KorSasHwrCpController cpc(controller(0), nullptr);
    vxtest::ConsoleCapture console;
    AdpSetGetTimeCp cp;
    // A record of another command still compiles, since execute() takes the base type; the
    // mismatch shows only at the cast at run time. The processor must then report it and return
    // kFailed.
    AdpAutoRbldParsedObject otherRecord(TOKEN_ADPAUTORBLD, TOKEN_DISPLAY, 0);
    EXPECT_EQ(cp.execute(&cpc, &otherRecord), kFailed);
    EXPECT_EQ(console.text(), "Adapter #0: Dynamic cast failed on AdpTimeParsedObject *.\n");
}

TEST_F(AdapterControlCpTest, AutoRebuildShownAndChanged) {
    uint32_t result = 1;
    // Display and enable print the same sentence, so the text alone cannot prove a change; the
    // model checks do. The model's flag is inverted: 1 means automatic rebuild is off.
    EXPECT_EQ(autoRebuild(TOKEN_DISPLAY, &result), "Adapter 0: AutoRebuild is Enabled.\n");
    EXPECT_EQ(autoRebuild(TOKEN_DISABLE, &result), "Adapter 0: AutoRebuild is Disabled.\n");
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(model().autoRebuildDisabled, 1);
    EXPECT_EQ(autoRebuild(TOKEN_DISPLAY, &result), "Adapter 0: AutoRebuild is Disabled.\n");
    EXPECT_EQ(autoRebuild(TOKEN_ENABLE, &result), "Adapter 0: AutoRebuild is Enabled.\n");
    EXPECT_EQ(model().autoRebuildDisabled, 0);

    // Option 0 is none of the display, enable or disable tokens.
    EXPECT_EQ(autoRebuild(0, &result), "Invalid option specified.\n");
    EXPECT_EQ(result, kFailed);
    failWith(kDcmdCtrlSetProperties, 0x0C);
    EXPECT_EQ(autoRebuild(TOKEN_DISABLE, &result), "Failed to Set data on Adapter 0\n");
    // Unlike the time command, this one returns kFailed and not the injected 0x0C.
    EXPECT_EQ(result, kFailed);
    // Still 0 from the enable above, so the failed disable left the setting alone.
    EXPECT_EQ(model().autoRebuildDisabled, 0);
    failWith(kDcmdCtrlGetProperties, 0x0C);
    EXPECT_EQ(autoRebuild(TOKEN_DISPLAY, &result), "Failed to get data on Adapter 0\n");
    EXPECT_EQ(result, kFailed);
}

TEST_F(AdapterControlCpTest, ShutdownAndRestart) {
    uint32_t result = 1;
    AdpShutDownParsedObject shutdown(0);
    AdpShutDownCp shutdownCp;
    EXPECT_EQ(run(shutdownCp, shutdown, &result), "Adapter 0: ShutDown Successfully\n");
    EXPECT_EQ(result, 0u);
    EXPECT_NE(model().eventShutdownSeq, 0u);
    // Without kAlways the fault is spent on one command, which is why the restart below can use
    // the same opcode and succeed.
    failWith(kDcmdCtrlShutdownOrRestart, 0x0C);
    EXPECT_EQ(run(shutdownCp, shutdown, &result), "Adapter 0: Failed to ShutDown\n");
    EXPECT_EQ(result, 0x0Cu);

    AdpRestartParsedObject restart(0);
    AdpRestartCp restartCp;
    model().onlineFwUpdateSupported = false;
    EXPECT_EQ(run(restartCp, restart, &result), "Adapter Restart is not supported\n");
    EXPECT_EQ(result, kFailed);
    // Failed commands count as sent: one good shutdown plus one failed makes 2. The unsupported
    // restart adds none, so it is refused before the opcode goes out.
    EXPECT_EQ(sent(kDcmdCtrlShutdownOrRestart), 2u) << "only the two shutdowns";
    model().onlineFwUpdateSupported = true;
    EXPECT_EQ(run(restartCp, restart, &result), "") << "a restart that works says nothing";
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(sent(kDcmdCtrlShutdownOrRestart), 3u);
    // kAlways keeps the fault in force for every information request. Restart depends on that
    // information, so it ends with the injected status.
    failWith(kDcmdCtrlGetInfo, 0x0C, sim::Fault::kAlways);
    EXPECT_EQ(run(restartCp, restart, &result),
              "Adapter #0: Failed to Perform AdpAll information Operation.\n");
    EXPECT_EQ(result, 0x0Cu);
}

TEST_F(AdapterControlCpTest, DowngradeWaitsForTheNextBoot) {
    uint32_t result = 1;
    AdpDowngradeParsedObject record(TOKEN_ADPDOWNGRADE, 0);
    AdpDowngradeCp cp;
    EXPECT_EQ(
        run(cp, record, &result),
        "Please shut down your system and ensure that the memory module is disconnected from the controller "
        "and reboot the system.\n");
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(model().qxlMode) << "nothing changes before the reboot";

    std::vector<std::string> notes;
    // The first reboot happens with memory still fitted, so the mode must stay as it was.
    sim::SimEntityKinds::reboot(state(), notes);
    EXPECT_FALSE(model().qxlMode) << "the memory module was still there";
    // The downgrade is requested again before the second reboot, this time with memoryMb at 0 to
    // stand for the disconnected module. Both conditions are then met and the mode switches.
    run(cp, record, &result);
    model().memoryMb = 0;
    sim::SimEntityKinds::reboot(state(), notes);
    EXPECT_TRUE(model().qxlMode);
    EXPECT_FALSE(model().downgradeAllowed) << "used up";

    failWith(kDcmdCtrlAllowDowngrade, 0x0C);
    EXPECT_EQ(run(cp, record, &result), "Failed to downgrade the controller.\n");
    EXPECT_EQ(result, 0x0Cu);
}

}  // namespace
