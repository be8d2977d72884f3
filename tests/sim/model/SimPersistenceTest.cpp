// State that one process leaves in the state file is what the next one finds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/WindowsCtrlId.h"
#include "platform/VxDevice.h"
#include "sim/os/SimClock.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "sim/vxsim/VxSimTool.h"
#include "support/TestSupport.h"

namespace {

using sim::SimHost;

// Runs `body` in a child process and returns its exit status.
int inChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) fprintf(stderr, "child signal %d\n", WTERMSIG(status));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

class SimPersistence : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        statePath_ = dir_.file("host.state");
        setenv(SimHost::kStateEnv, statePath_.c_str(), 1);
        SimHost::instance().reset();
    }
    void TearDown() override {
        SimHost::instance().reset();
        unsetenv(SimHost::kStateEnv);
    }
    // Sends one property command to the default preset's controller.
    static uint32_t properties(uint32_t opcode, uint8_t* block) {
        WindowsCtrlId id(0x1000, 0x005D, 0x1000, 0x9A00,
                         sim::SimPresets::makeController(0, 3, 0, 0).devicePath.c_str());
        DcmdCbxDpParams p(opcode, 0, 0, 0, block, 0, 0, 0);
        p.setControllerId(&id);
        return WindowsCbxDataProvider::getInstance(0)->execute(&p);
    }

    std::string statePath_;
};

TEST_F(SimPersistence, PropertyBlockWrittenByOneProcessIsReadByTheNext) {
    ASSERT_EQ(vxtest::runSim({"init", "default"}, {{"VXSIM_STATE", statePath_}}).status, 0);
    const int written = inChild([] {
        uint8_t block[64];
        if (properties(kDcmdCtrlGetProperties, block) != 0) return 1;
        block[8] = 77;  // rebuild rate
        return properties(kDcmdCtrlSetProperties, block) == 0 ? 0 : 2;
    });
    ASSERT_EQ(written, 0);

    uint8_t block[64] = {};
    ASSERT_EQ(properties(kDcmdCtrlGetProperties, block), 0u);
    EXPECT_EQ(block[8], 77);
    auto shown = vxtest::runSim({"show"}, {{"VXSIM_STATE", statePath_}});
    EXPECT_NE(shown.out.find("  prop.rebuild-rate: 77\n"), std::string::npos) << shown.out;
}

TEST_F(SimPersistence, FaultCountsCarryOverBetweenProcesses) {
    ASSERT_EQ(
        vxtest::runSim({"fault", "add", "call", "error=0x1f", "count=once"}, {{"VXSIM_STATE", statePath_}})
            .status,
        0);
    auto readOnce = [] {
        uint8_t block[64];
        return static_cast<int>(properties(kDcmdCtrlGetProperties, block));
    };
    EXPECT_EQ(inChild(readOnce), 0x1F);
    EXPECT_EQ(inChild(readOnce), 0);
}

TEST_F(SimPersistence, ClockComesFromTheStateOncePerProcess) {
    vxtest::writeFile(statePath_, "vxsim-state 4\nclock pinned 1767225600000\nend 2\n");
    std::string error;
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1767225600000);
    Sleep(1500);
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1767225601500);

    ASSERT_EQ(vxtest::runSim({"advance", "60"}, {{"VXSIM_STATE", statePath_}}).status, 0);
    const int seen = inChild([] {
        SimHost::instance().reset();  // as a fresh process starts
        std::string e;
        if (!SimHost::instance().applyStateClock(e)) return 1;
        return sim::SimClock::instance().nowMs() == 1767225660000 ? 0 : 2;
    });
    EXPECT_EQ(seen, 0);
}

// A wait is a wait on the host's one clock: the next run starts later by as
// much, on top of whatever another run moved the clock by in the meantime.
TEST_F(SimPersistence, AWaitInOneRunIsSeenByTheNext) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    vxtest::writeFile(statePath_, "vxsim-state 4\nclock pinned 1767225600000\nend 2\n");
    std::string error;
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    Sleep(2500);
    ASSERT_EQ(vxtest::runSim({"advance", "60"}, env).status, 0);
    Sleep(500);
    ASSERT_TRUE(SimHost::instance().finishRun(error)) << error;
    const std::string written = vxtest::readFile(statePath_);
    ASSERT_TRUE(SimHost::instance().finishRun(error));  // nothing more to add
    EXPECT_EQ(vxtest::readFile(statePath_), written);

    SimHost::instance().reset();
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1767225600000 + 60000 + 3000);

    // A process that waits and exits leaves its wait in the file.
    const int exited = inChild([] {
        SimHost::instance().reset();
        Sleep(4000);
        std::fflush(nullptr);
        std::exit(0);
        return 1;
    });
    ASSERT_EQ(exited, 0);
    EXPECT_NE(vxtest::runSim({"show"}, env).out.find("clock: pinned at 2026-01-01 00:01:07 UTC"),
              std::string::npos)
        << vxtest::runSim({"show"}, env).out;
}

// A run reads the state once: what another run writes later is not seen by
// the calls that only read, but a change this run makes lands on top of it.
TEST_F(SimPersistence, ARunReadsTheStateOnceAndKeepsChangesOthersMadeSince) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    const std::string device = sim::SimPresets::makeController(0, 3, 0, 0).devicePath;
    auto opens = [&] {
        HANDLE h = CreateFileA(device.c_str(), 0, 0, nullptr, 0, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
    };
    ASSERT_TRUE(opens());

    ASSERT_EQ(vxtest::runSim({"fault", "add", "open", "count=always"}, env).status, 0);
    EXPECT_TRUE(opens()) << "the run read the state again";

    uint8_t block[64];
    ASSERT_EQ(properties(0x01020100, block), 0u);
    block[8] = 77;
    ASSERT_EQ(properties(0x01020200, block), 0u);
    EXPECT_FALSE(opens()) << "the write did not take the other run's fault along";
    auto shown = vxtest::runSim({"show"}, env);
    EXPECT_NE(shown.out.find("fault 1: open"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("  prop.rebuild-rate: 77\n"), std::string::npos) << shown.out;
}

// Concurrent changes all land: each one reads, changes and writes under the lock.
TEST_F(SimPersistence, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4, kEach = 15;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        if (pid == 0) {
            std::ostringstream out, err;
            for (int i = 0; i < kEach; ++i)
                if (sim::runVxSim({"fault", "add", "signature"}, out, err) != 0) _exit(1);
            _exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto shown = vxtest::runSim({"show"}, {{"VXSIM_STATE", statePath_}});
    EXPECT_NE(shown.out.find("faults: " + std::to_string(kWriters * kEach)), std::string::npos) << shown.out;
}

// A change appends what it changes: the large host's snapshot stays as it
// was, and a run that never looks at the event log never reads it (a broken
// event record is refused only by the commands that read events).
TEST_F(SimPersistence, AChangeAppendsOnlyWhatItChangesAndEventsAreReadWhenNeeded) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "large"}, env).status, 0);
    std::string before = vxtest::readFile(statePath_);
    auto r = vxtest::runSim({"set", "drive", "5", "state=offline"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string after = vxtest::readFile(statePath_);
    EXPECT_EQ(after.substr(0, before.size()), before);
    // One drive record and its change lines: far below the snapshot.
    EXPECT_LT(after.size() - before.size(), 2048u);

    const size_t at = after.find(" class=info ");
    ASSERT_NE(at, std::string::npos);
    vxtest::writeFile(statePath_, after.substr(0, at) + " class=inf0 " + after.substr(at + 12));
    r = vxtest::runSim({"show", "drive"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("drive 0/5\n"), std::string::npos);
    r = vxtest::runSim({"show", "event"}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad value 'inf0' of class"), std::string::npos) << r.err;
    // Firmware commands that do not touch the event log run without it.
    r = vxtest::runTool({"-v", "-a0,1"}, "", env);
    EXPECT_EQ(r.status, 0) << r.out;
}

// Every change of a run is found against what the file holds by then: it
// appends the records it changed and none that an earlier change of the
// run wrote, whether it changes a drive, a controller's own fields or one
// event of the large host's log.
TEST_F(SimPersistence, EachChangeOfARunAppendsOnlyTheRecordsItChanged) {
    ASSERT_EQ(vxtest::runSim({"init", "large"}, {{"VXSIM_STATE", statePath_}}).status, 0);
    auto appended = [&](const std::function<void(sim::HostState&)>& change, sim::StateParts parts) {
        const std::string before = vxtest::readFile(statePath_);
        std::string error;
        EXPECT_TRUE(SimHost::instance().transact(
            [&](sim::HostState& s, bool& changed) {
                change(s);
                changed = true;
            },
            error, parts))
            << error;
        const std::string after = vxtest::readFile(statePath_);
        EXPECT_EQ(after.substr(0, before.size()), before);
        std::vector<std::string> lines;
        std::istringstream in(after.substr(before.size()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const struct {
        const char* what;
        std::function<void(sim::HostState&)> change;
        sim::StateParts parts;
        std::string replace;
        std::string record;
    } cases[] = {
        {"a drive", [](sim::HostState& s) { s.controllers[0].drives[5].vendor = "FIRST"; },
         sim::StateParts::WithoutEvents, "replace drive 5 1", "vendor=FIRST"},
        {"another drive", [](sim::HostState& s) { s.controllers[0].drives[6].vendor = "SECOND"; },
         sim::StateParts::WithoutEvents, "replace drive 6 1", "vendor=SECOND"},
        {"a controller", [](sim::HostState& s) { s.controllers[1].product = "THIRD"; },
         sim::StateParts::WithoutEvents, "replace controller 1 1", "product=THIRD"},
        {"an event", [](sim::HostState& s) { s.controllers[0].events[5000].description = "FOURTH"; },
         sim::StateParts::All, "replace event 5000 1", "description=FOURTH"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = appended(c.change, c.parts);
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[0], c.replace) << c.what;
        EXPECT_NE(lines[1].find(c.record), std::string::npos) << c.what << ": " << lines[1];
        EXPECT_EQ(lines[2], "commit 2") << c.what;
    }
    auto shown = vxtest::runSim({"show", "drive"}, {{"VXSIM_STATE", statePath_}});
    EXPECT_NE(shown.out.find("  vendor: FIRST\n"), std::string::npos);
    EXPECT_NE(shown.out.find("  vendor: SECOND\n"), std::string::npos);
}

// A run of records changed in place or removed, longer than the records a
// change looks ahead, is replaced alone: the records after it, up to the
// other controller's, are not written again.
TEST_F(SimPersistence, ALongRunOfChangedOrRemovedRecordsReplacesOnlyThatRun) {
    ASSERT_EQ(vxtest::runSim({"init", "large"}, {{"VXSIM_STATE", statePath_}}).status, 0);
    auto appended = [&](const std::function<void(sim::HostState&)>& change) {
        const std::string before = vxtest::readFile(statePath_);
        std::string error;
        EXPECT_TRUE(SimHost::instance().transact(
            [&](sim::HostState& s, bool& changed) {
                change(s);
                changed = true;
            },
            error, sim::StateParts::WithoutEvents))
            << error;
        std::vector<std::string> lines;
        std::istringstream in(vxtest::readFile(statePath_).substr(before.size()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    std::vector<std::string> lines = appended([](sim::HostState& s) {
        for (size_t d = 10; d < 50; ++d) s.controllers[0].drives[d].vendor = "RUN";
    });
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0], "replace drive 10 40");
    EXPECT_EQ(lines[41], "commit 41");

    lines = appended([](sim::HostState& s) {
        auto& vds = s.controllers[0].virtualDrives;
        vds.erase(vds.begin() + 4, vds.begin() + 24);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"replace vd 4 20", "commit 1"}));

    auto shown = vxtest::runSim({"show", "vd"}, {{"VXSIM_STATE", statePath_}});
    EXPECT_EQ(shown.status, 0) << shown.err;
    size_t vds = 0;
    for (size_t at = shown.out.find("\nvd "); at != std::string::npos; at = shown.out.find("\nvd ", at + 1))
        ++vds;
    EXPECT_EQ(vds, 64u - 20u);
}

// A run that found nothing running in the background, then reads a state
// in which another run started an operation, moves that operation on.
TEST_F(SimPersistence, AnOperationAnotherRunStartedMovesOnInThisRun) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    ASSERT_EQ(vxtest::runSim({"clock", "2024-01-02", "03:04:05"}, env).status, 0);
    SimHost& host = SimHost::instance();
    uint16_t progress = 1;
    auto read = [&] {
        std::string error;
        EXPECT_TRUE(host.transact(
            [&](sim::HostState& s, bool&) {
                for (const sim::VirtualDriveModel& v : s.controllers[0].virtualDrives)
                    if (v.target == 1) progress = v.ccRunning ? v.ccProgress : 0;
            },
            error, sim::StateParts::WithoutEvents))
            << error;
    };
    read();
    host.wait(60 * 1000);
    read();
    EXPECT_EQ(progress, 0u);

    ASSERT_EQ(vxtest::runSim({"set", "vd", "1", "cc=on"}, env).status, 0);
    host.recheckState();
    read();
    host.wait(60 * 1000);
    read();
    EXPECT_GT(progress, 0u) << "the check stood still";
}

// Events another run logged after this one read the state (without its
// events) are there when this run comes to read them.
TEST_F(SimPersistence, EventsLoggedByAnotherRunAreSeenWhenThisRunReadsThem) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "large"}, env).status, 0);
    std::string error;
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    ASSERT_EQ(vxtest::runSim({"add", "event", "0/77777", "description=from elsewhere"}, env).status, 0);
    ASSERT_EQ(vxtest::runSim({"remove", "event", "1"}, env).status, 0);
    std::vector<sim::EventModel> events;
    ASSERT_TRUE(SimHost::instance().update(
        [&](sim::HostState& s, bool&) { events = s.controllers[0].events; }, error))
        << error;
    ASSERT_EQ(events.size(), 10000u);
    EXPECT_EQ(events.back().description, "from elsewhere");
    EXPECT_EQ(events.back().sequence, 77777u);
    EXPECT_NE(events.front().sequence, 1u);
}

// A run that died while appending left a change without its commit: the
// change never happened, and the next write makes the file whole again.
TEST_F(SimPersistence, ATornChangeIsLeftOutAndTheNextWriteMendsTheFile) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    const std::string whole = vxtest::readFile(statePath_);
    vxtest::writeFile(statePath_, whole + "replace drive 5 1\ndrive 0 id=5 state=failed");
    auto r = vxtest::runSim({"show", "drive"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("state: failed"), std::string::npos) << r.out;

    r = vxtest::runSim({"set", "drive", "6", "state=offline"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mended = vxtest::readFile(statePath_);
    EXPECT_EQ(mended.find("state=failed"), std::string::npos);
    EXPECT_EQ(mended.find("replace"), std::string::npos) << "written anew, not appended to";
    EXPECT_NE(vxtest::runSim({"show", "drive"}, env).out.find("state: offline"), std::string::npos);
}

// A run killed while it writes: the file-size limit stops the child's write
// at a chosen byte and kills it there (SIGXFSZ), as a crash or a kill -9
// would. Whatever it had written is never read as a change, the lock it held
// is free again, and the next run writes as usual. First an appended change
// cut after a few bytes; then the snapshot written anew (which the cut
// change calls for) cut inside its temporary file.
TEST_F(SimPersistence, ARunKilledWhileWritingLeavesThePreviousStateWhole) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", statePath_}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    const std::string shownBefore = vxtest::runSim({"show"}, env).out;
    const std::string whole = vxtest::readFile(statePath_);

    auto killedWriting = [&](size_t fileLimit, const std::vector<std::string>& args) {
        pid_t pid = fork();
        if (pid == 0) {
            const rlimit limit{fileLimit, fileLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
            std::ostringstream out, err;
            sim::runVxSim(args, out, err);
            _exit(91);  // the write went through: not what the test means to do
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    };

    ASSERT_TRUE(killedWriting(whole.size() + 10, {"set", "drive", "5", "state=offline"}));
    EXPECT_EQ(vxtest::readFile(statePath_).size(), whole.size() + 10) << "the change was cut, not dropped";
    EXPECT_EQ(vxtest::runSim({"show"}, env).out, shownBefore);

    ASSERT_TRUE(killedWriting(whole.size() / 2, {"set", "drive", "6", "state=offline"}));
    EXPECT_EQ(vxtest::readFile(statePath_).size(), whole.size() + 10) << "the file itself was not touched";
    EXPECT_EQ(vxtest::runSim({"show"}, env).out, shownBefore);

    auto r = vxtest::runSim({"set", "drive", "6", "state=offline"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = shownBefore;
    const size_t drive6 = expected.find("drive 0/6\n");
    const size_t state = expected.find("  state: unconfigured-good\n", drive6);
    ASSERT_NE(state, std::string::npos);
    expected.replace(state, std::string("  state: unconfigured-good\n").size(), "  state: offline\n");
    EXPECT_EQ(vxtest::runSim({"show"}, env).out, expected);
}

// Changes pile up to a bound; then the file is written anew as a snapshot.
TEST_F(SimPersistence, ChangesAreFoldedIntoANewSnapshotWhenTheyGrow) {
    ASSERT_EQ(vxtest::runSim({"init", "default"}, {{"VXSIM_STATE", statePath_}}).status, 0);
    const size_t snapshot = vxtest::readFile(statePath_).size();
    size_t largest = 0, folded = 0;
    for (int rate = 1; rate <= 60; ++rate) {
        std::ostringstream out, err;
        ASSERT_EQ(
            sim::runVxSim({"set", "controller", "0", "prop.rebuild-rate=" + std::to_string(rate)}, out, err),
            0)
            << err.str();
        const std::string text = vxtest::readFile(statePath_);
        largest = std::max(largest, text.size());
        if (text.find("replace") == std::string::npos) ++folded;
    }
    EXPECT_GE(folded, 1u);
    EXPECT_LT(largest, snapshot + 64 * 1024 + snapshot / 4 + 8 * 1024);
    auto shown = vxtest::runSim({"show", "controller"}, {{"VXSIM_STATE", statePath_}});
    EXPECT_NE(shown.out.find("  prop.rebuild-rate: 60\n"), std::string::npos) << shown.out;
}

}  // namespace
