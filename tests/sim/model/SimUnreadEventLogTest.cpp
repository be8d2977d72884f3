// A call that only logs events appends them to the state file's event log
// without reading it, and the next run that reads the log finds them in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "sim/SimHost.h"
#include "support/TestSupport.h"

namespace {

using sim::SimHost;

class UnreadEventLog : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        statePath_ = dir_.file("host.state");
        env_ = {{"VXSIM_STATE", statePath_}};
        setenv(SimHost::kStateEnv, statePath_.c_str(), 1);
        SimHost::instance().reset();
    }
    void TearDown() override {
        SimHost::instance().reset();
        unsetenv(SimHost::kStateEnv);
    }
    // Logs one event per entry of `on` (a controller each) in one call that
    // runs without the log, and returns the lines the file gained.
    std::vector<std::string> logUnread(const std::vector<size_t>& on) {
        const std::string before = vxtest::readFile(statePath_);
        std::string error;
        EXPECT_TRUE(SimHost::instance().transact(
            [&](sim::HostState& s, bool& changed) {
                for (size_t c : on)
                    sim::FwEventLog::log(s.controllers[c], 0x100, sim::EventClass::Info,
                                         sim::EventLocale::kDrive, "logged " + std::to_string(c));
                changed = true;
            },
            error, sim::StateParts::NewEvents))
            << error;
        EXPECT_FALSE(SimHost::instance().eventLogRead());
        const std::string after = vxtest::readFile(statePath_);
        EXPECT_EQ(after.substr(0, before.size()), before);
        std::vector<std::string> lines;
        std::istringstream in(after.substr(before.size()));
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find(" time=")));
        return lines;
    }
    // Every controller's log as a fresh run reads it.
    std::vector<std::vector<sim::EventModel>> readLogs() {
        SimHost::instance().reset();
        std::vector<std::vector<sim::EventModel>> logs;
        std::string error;
        EXPECT_TRUE(SimHost::instance().update(
            [&](sim::HostState& s, bool&) {
                logs.clear();
                for (const sim::ControllerModel& c : s.controllers) logs.push_back(c.events);
            },
            error))
            << error;
        return logs;
    }
    static void expectContinuous(const std::vector<sim::EventModel>& log, uint32_t first, size_t count) {
        ASSERT_EQ(log.size(), count);
        for (size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i].sequence, first + i) << "record " << i;
    }

    std::string statePath_;
    std::map<std::string, std::string> env_;
};

TEST_F(UnreadEventLog, OnlyTheCommandsThatReadEventsHaveTheLogRead) {
    EXPECT_TRUE(sim::SimFirmware::logsEvents(kDcmdPdSetState, nullptr));
    EXPECT_FALSE(sim::SimFirmware::needsEventLog(kDcmdPdSetState, nullptr));
    EXPECT_TRUE(sim::SimFirmware::needsEventLog(kDcmdCtrlGetEvents, nullptr));
    EXPECT_FALSE(sim::SimFirmware::logsEvents(kDcmdCtrlGetEvents, nullptr));
}

// The newest sequence number comes from the file as it is now (an event
// another run added), each controller's event lands after its own, and the
// next run reads them all in order.
TEST_F(UnreadEventLog, LoggedEventsAreAppendedAfterEachControllersLog) {
    ASSERT_EQ(vxtest::runSim({"init", "large"}, env_).status, 0);
    ASSERT_EQ(vxtest::runSim({"add", "event", "1/40", "description=second"}, env_).status, 0);
    ASSERT_EQ(vxtest::runSim({"add", "event", "0/20000", "description=added"}, env_).status, 0);

    const std::vector<std::string> lines = logUnread({0, 1, 0});
    const std::vector<std::string> expected = {"replace event 10001 0", "event 0 seq=20001",
                                               "event 0 seq=20002",     "replace event 10004 0",
                                               "event 1 seq=41",        "commit 5"};
    EXPECT_EQ(lines, expected);

    const auto logs = readLogs();
    ASSERT_EQ(logs.size(), 2u);
    ASSERT_EQ(logs[0].size(), 10003u);
    expectContinuous(std::vector<sim::EventModel>(logs[0].begin(), logs[0].begin() + 10000), 1, 10000);
    expectContinuous(std::vector<sim::EventModel>(logs[0].end() - 3, logs[0].end()), 20000, 3);
    EXPECT_EQ(logs[0].back().description, "logged 0");
    expectContinuous(logs[1], 40, 2);
    EXPECT_EQ(logs[1].back().description, "logged 1");

    // The log read in this run takes the next event after the appended ones.
    std::string error;
    ASSERT_TRUE(SimHost::instance().transact(
        [](sim::HostState& s, bool& changed) {
            sim::FwEventLog::log(s.controllers[0], 0x100, sim::EventClass::Info, sim::EventLocale::kDrive,
                                 "x");
            changed = true;
        },
        error, sim::StateParts::NewEvents))
        << error;
    EXPECT_EQ(readLogs()[0].back().sequence, 20003u);
}

// Events removed by runs since the log was written move where each
// controller's log ends; with its newest record gone, the log is read to
// find the one before it.
TEST_F(UnreadEventLog, RemovedEventsMoveWhereTheLogEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        std::vector<std::string> expected;
        uint32_t first;
        size_t count;
    };
    const Case cases[] = {
        {"the oldest and one between",
         {"0/1", "0/5000"},
         {"replace event 9998 0", "event 0 seq=10001", "commit 2"},
         2,
         9999},
        {"the newest", {"0/10000"}, {"replace event 9999 0", "event 0 seq=10000", "commit 2"}, 1, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimHost::instance().reset();
        ASSERT_EQ(vxtest::runSim({"init", "large"}, env_).status, 0);
        for (const std::string& ref : c.removed)
            ASSERT_EQ(vxtest::runSim({"remove", "event", ref}, env_).status, 0);
        EXPECT_EQ(logUnread({0}), c.expected);
        const auto logs = readLogs();
        ASSERT_EQ(logs[0].size(), c.count);
        EXPECT_EQ(logs[0].front().sequence, c.first);
        EXPECT_EQ(logs[0].back().description, "logged 0");
    }
}

// A log at capacity drops its oldest records as new ones are appended,
// without being read.
TEST_F(UnreadEventLog, ALogAtCapacityDropsTheOldest) {
    sim::HostState state;
    sim::SimPresets::build(sim::SimPresets::kDefault, state);
    std::vector<sim::EventModel>& events = state.controllers[0].events;
    events.clear();
    for (uint32_t seq = 1; seq <= sim::FwEventLog::kCapacity; ++seq) {
        events.push_back(sim::newEntity<sim::EventModel>());
        events.back().sequence = seq;
    }
    std::string error;
    ASSERT_TRUE(sim::SimStateFile::save(statePath_, state, error)) << error;

    const std::vector<std::string> lines = logUnread({0, 0});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "replace event 0 2");
    EXPECT_EQ(lines[1], "replace event 16382 0");
    EXPECT_EQ(lines[2], "event 0 seq=16385");
    EXPECT_EQ(lines[3], "event 0 seq=16386");
    EXPECT_EQ(lines[4], "commit 4");

    const auto logs = readLogs();
    expectContinuous(logs[0], 3, sim::FwEventLog::kCapacity);
}

// The log's marks (its newest and oldest sequence numbers) come from the
// first and last records of each controller's log on file, whether the
// block's record indexes them or not (an older file, an index edited wrong);
// the log is read whole only where its oldest record is not known without
// it.
TEST_F(UnreadEventLog, TheLogsMarksComeFromTheEndsOfEachLog) {
    using Marks = std::vector<std::pair<uint32_t, uint32_t>>;
    const auto marks = [](sim::StateParts parts) {
        Marks out;
        std::string error;
        EXPECT_TRUE(SimHost::instance().transact(
            [&](sim::HostState& s, bool&) {
                out.clear();
                for (const sim::ControllerModel& c : s.controllers)
                    out.emplace_back(sim::FwEventLog::newest(c), sim::FwEventLog::oldest(c));
            },
            error, parts))
            << error;
        return out;
    };
    const auto editBlockRecord = [&](const std::function<std::string(const std::string&)>& edit) {
        std::string text = vxtest::readFile(statePath_);
        const size_t at = text.find("\nblock event ") + 1;
        const size_t end = text.find('\n', at);
        text.replace(at, end - at, edit(text.substr(at, end - at)));
        vxtest::writeFile(statePath_, text);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool logRead;
    };
    const Case cases[] = {
        {"indexed", [] {}, false},
        {"without an index",
         [&] {
             editBlockRecord([](const std::string& line) {
                 size_t words = 0, at = 0;
                 while (words < 4 && at != std::string::npos) at = line.find(' ', at + 1), ++words;
                 return line.substr(0, at);
             });
         },
         false},
        {"an index whose lengths miss the lines",
         [&] {
             editBlockRecord([](const std::string& line) {
                 // The first and last lengths of controller 0 swapped.
                 const size_t last = line.rfind(':', line.find(' ', line.find(" 0:") + 1));
                 const size_t first = line.rfind(':', last - 1);
                 const std::string a = line.substr(first + 1, last - first - 1);
                 const std::string b = line.substr(last + 1, line.find(' ', last) - last - 1);
                 EXPECT_NE(a, b);
                 return line.substr(0, first + 1) + b + ':' + a + line.substr(last + 1 + b.size());
             });
         },
         false},
        {"the oldest record removed since",
         [&] {
             ASSERT_EQ(vxtest::runSim({"remove", "event", "0/1"}, env_).status, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vxtest::runSim({"init", "large"}, env_).status, 0);
        ASSERT_EQ(vxtest::runSim({"add", "event", "1/40", "description=second"}, env_).status, 0);
        c.change();
        SimHost::instance().reset();
        const Marks whole = marks(sim::StateParts::All);
        ASSERT_EQ(whole.size(), 2u);
        SimHost::instance().reset();
        EXPECT_EQ(marks(sim::StateParts::LogEnds), whole);
        EXPECT_EQ(SimHost::instance().eventLogRead(), c.logRead);
        // The run ends before the next case's vxsim replaces the file: on
        // Windows a file still open cannot be replaced.
        SimHost::instance().reset();
    }
}

// A drive state change on the large host appends its events to the file.
TEST_F(UnreadEventLog, ADriveStateChangeAppendsItsEvents) {
    ASSERT_EQ(vxtest::runSim({"init", "large"}, env_).status, 0);
    const std::string before = vxtest::readFile(statePath_);
    ASSERT_EQ(vxtest::runTool({"-PDOffline", "-PhysDrv[248:0]", "-a0"}, "", env_).status, 0);
    const std::string after = vxtest::readFile(statePath_);
    ASSERT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("replace event 10000 0\nevent 0 seq=10001 ", before.size()), std::string::npos);
    const auto logs = readLogs();
    ASSERT_GT(logs[0].size(), 10000u);
    expectContinuous(logs[0], 1, logs[0].size());
}

}  // namespace
