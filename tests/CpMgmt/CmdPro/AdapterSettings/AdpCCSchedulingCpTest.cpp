// The consistency-check schedule as real runs of the tool on the simulated
// host: each setting's report byte for byte, what the controller then holds
// (and what it keeps), and the information report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"

namespace {

using vxtest::exitLine;
using vxtest::kClearLine;

constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// 2026-07-15 05:00 local: 2000-01-01 to 2026-01-01 is 26 years with 7 leap
// days, then 181 + 14 days.
constexpr uint32_t kJuly15At5 = (26u * 365 + 7 + 181 + 14) * 86400 + 5 * 3600;

class CcScheduleRun : public vxtest::CommandRun {
protected:
    // The default controller (virtual drives 0 and 1) with a schedule that
    // every test can tell from a changed one.
    sim::HostState fixture() {
        sim::HostState s = preset("default");
        sim::ControllerModel& c = s.controllers.at(0);
        c.ccScheduleMode = static_cast<uint8_t>(sim::CcScheduleMode::Sequential);
        c.ccScheduleExcluded = {1};
        c.ccScheduleNextStart = 3600;
        c.ccScheduleDelay = 7200;
        return s;
    }
    // The output after the line the tokenizer clears (a comma of a list is
    // echoed before it).
    static std::string afterClearLine(const std::string& out) {
        const size_t at = out.find(kClearLine);
        return at == std::string::npos ? out : out.substr(at + kClearLine.size());
    }
};

// A mode with a start and a delay changes all three in one write and tells
// only the mode; the information then shows the start as it was given, in a
// zone with a summer shift.
TEST_F(CcScheduleRun, ModeStartAndDelayInOneCommandRoundTrip) {
    env_["TZ"] = kCentralEurope;
    save(fixture());
    auto set = tool({"-AdpCcSched", "-ModeConc", "-SetStartTime", "20260715", "5", "-SetDelay", "24", "-a0"});
    EXPECT_EQ(set.out, kClearLine + "Adapter 0: Scheduled CC mode is set to Concurrent.\n" + exitLine(0));
    const sim::ControllerModel c = load().controllers.at(0);
    EXPECT_EQ(c.ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Concurrent));
    EXPECT_EQ(c.ccScheduleNextStart, kJuly15At5);
    EXPECT_EQ(c.ccScheduleDelay, 86400u);
    EXPECT_EQ(c.ccScheduleExcluded, std::vector<uint32_t>{1}) << "no EXCLUDELD: the list stays";

    auto info = tool({"-AdpCcSched", "-Info", "-a0"});
    EXPECT_EQ(info.out,
              kClearLine +
                  "Adapter #0\n\nOperation Mode: Concurrent\nExecution Delay: 24\n"
                  "Next start time: 07/15/2026, 05:00:00\nCurrent State: Stopped\n"
                  "Number of iterations: 0\nNumber of VD completed: 0\nExcluded VDs          : 1 \n" +
                  exitLine(0));
}

TEST_F(CcScheduleRun, ExcludedListIsReplacedOnlyByAModeWithALDList) {
    save(fixture());
    auto replaced = tool({"-AdpCcSched", "-ModeSeq", "-ExcludeLd", "-L1,0", "-a0"});
    EXPECT_EQ(afterClearLine(replaced.out),
              "Adapter 0: Scheduled CC mode is set to Sequential.\n" + exitLine(0));
    sim::ControllerModel c = load().controllers.at(0);
    EXPECT_EQ(c.ccScheduleExcluded, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(c.ccScheduleNextStart, 3600u) << "no start given: kept";
    EXPECT_EQ(c.ccScheduleDelay, 7200u) << "no delay given: kept";
    auto info = tool({"-AdpCcSched", "-Info", "-a0"});
    EXPECT_NE(info.out.find("Execution Delay: 2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Excluded VDs          : 1 , 0 \n"), std::string::npos) << info.out;

    auto disabled = tool({"-AdpCcSched", "-Dsbl", "-a0"});
    EXPECT_EQ(disabled.out, kClearLine + "Adapter 0: Scheduled CC mode is set to Disabled.\n" + exitLine(0));
    c = load().controllers.at(0);
    EXPECT_EQ(c.ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Disabled));
    EXPECT_EQ(c.ccScheduleExcluded, (std::vector<uint32_t>{1, 0}));
}

// Nothing is written when a drive of the list is missing or the list does
// not fit the schedule (74 entries; repeated numbers count).
TEST_F(CcScheduleRun, ListsTheScheduleCannotTakeWriteNothing) {
    struct Case {
        const char* name;
        std::string list;
        std::string shown;
        bool written;
    };
    auto zeros = [](int n) {
        std::string l = "-L0";
        for (int i = 1; i < n; ++i) l += ",0";
        return l;
    };
    const Case cases[] = {
        {"missing drive", "-L0,9", "Adapter 0: Virtual Drive 9 Does not Exist.\n", false},
        {"75 entries", zeros(75), "Adapter 0: Failed to set scheduled CC mode.\n", false},
        {"74 entries", zeros(74), "Adapter 0: Scheduled CC mode is set to Concurrent.\n", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        save(fixture());
        auto r = tool({"-AdpCcSched", "-ModeConc", "-ExcludeLd", k.list, "-a0"});
        EXPECT_EQ(afterClearLine(r.out), k.shown + exitLine(k.written ? 0 : 1));
        EXPECT_EQ(r.status, k.written ? 0 : 1);
        const sim::ControllerModel c = load().controllers.at(0);
        EXPECT_EQ(c.ccScheduleMode, static_cast<uint8_t>(k.written ? sim::CcScheduleMode::Concurrent
                                                                   : sim::CcScheduleMode::Sequential));
        EXPECT_EQ(c.ccScheduleExcluded.size(), k.written ? 74u : 1u);
    }
}

// A start after early 2136 does not fit the schedule's seconds: refused,
// nothing written, alone or with a mode.
TEST_F(CcScheduleRun, StartBeyondTheSchedulesRangeIsRefused) {
    env_["TZ"] = "UTC0";
    save(fixture());
    auto alone = tool({"-AdpCcSched", "-SetStartTime", "21360207", "7", "-a0"});
    EXPECT_EQ(alone.out, kClearLine + "Adapter 0: Failed to set scheduled CC start time.\n" + exitLine(1));
    auto withMode = tool({"-AdpCcSched", "-ModeConc", "-SetStartTime", "99991231", "23", "-a0"});
    EXPECT_EQ(withMode.out, kClearLine + "Adapter 0: Failed to set scheduled CC mode.\n" + exitLine(1));
    sim::ControllerModel c = load().controllers.at(0);
    EXPECT_EQ(c.ccScheduleNextStart, 3600u);
    EXPECT_EQ(c.ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Sequential));

    // The last hour that fits: 49710 days and 6 hours.
    auto last = tool({"-AdpCcSched", "-SetStartTime", "21360207", "6", "-a0"});
    EXPECT_EQ(last.out, kClearLine + "Adapter 0: Scheduled CC start time is set.\n" + exitLine(0));
    EXPECT_EQ(load().controllers.at(0).ccScheduleNextStart, 4294965600u);
}

TEST_F(CcScheduleRun, DelayAloneInHoursOrContinuous) {
    save(fixture());
    auto most = tool({"-AdpCcSched", "-SetDelay", "1193046", "-a0"});
    EXPECT_EQ(most.out, kClearLine + "Adapter 0: Scheduled CC execution delay is set to 1193046 hours.\n" +
                            exitLine(0));
    EXPECT_EQ(load().controllers.at(0).ccScheduleDelay, 1193046u * 3600);

    auto tooLong = tool({"-AdpCcSched", "-SetDelay", "1193047", "-a0"});
    EXPECT_EQ(tooLong.out, kClearLine +
                               "Invalid Delay Value \nFailed to parse command. Use -h option for usage.\n" +
                               exitLine(1));

    auto zero = tool({"-AdpCcSched", "-SetDelay", "0", "-a0"});
    EXPECT_EQ(zero.out,
              kClearLine + "Adapter 0: Scheduled CC execution delay is set to Continuous.\n" + exitLine(0));
    const sim::ControllerModel c = load().controllers.at(0);
    EXPECT_EQ(c.ccScheduleDelay, 0xFFFFFFFFu);
    EXPECT_EQ(c.ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Sequential))
        << "only the delay changes";
    auto info = tool({"-AdpCcSched", "-Info", "-a0"});
    EXPECT_NE(info.out.find("Execution Delay: Continuous\n"), std::string::npos) << info.out;
}

// An empty list ends the report without a line end; an aborted schedule.
TEST_F(CcScheduleRun, InformationWithoutExcludedDrives) {
    env_["TZ"] = "UTC0";
    sim::HostState s = preset("default");
    sim::ControllerModel& c = s.controllers.at(0);
    c.ccScheduleState = static_cast<uint8_t>(sim::ActivityState::Aborted);
    c.ccScheduleIterations = 3;
    c.ccScheduleVdsDone = 2;
    c.ccScheduleNextStart = 86400 + 13 * 3600;  // 2000-01-02 13:00
    save(s);
    auto r = tool({"-AdpCcSched", "-Info", "-a0"});
    EXPECT_EQ(r.out, kClearLine + "Adapter #0\n\nOperation Mode: Disabled\nExecution Delay: " +
                         std::to_string(c.ccScheduleDelay / 3600) +
                         "\nNext start time: 01/02/2000, 13:00:00\nCurrent State: Aborted\n"
                         "Number of iterations: 3\nNumber of VD completed: 2\nExcluded VDs          : None" +
                         exitLine(0));
}

TEST_F(CcScheduleRun, ControllerWithoutASchedule) {
    sim::HostState s = preset("default");
    failWith(s, kDcmdCtrlGetCcSchedule, 0x02);
    save(s);
    auto r = tool({"-AdpCcSched", "-Info", "-a0"});
    EXPECT_EQ(r.out.rfind(kClearLine + "Adapter 0: Scheduled Chceck Consistency is not supported.\n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.status, 1);
}

}  // namespace
