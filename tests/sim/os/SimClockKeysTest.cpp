// The clock pinned at a local time reads back as that time in any zone, and
// keys scripted in the host's state come to the console once the run has
// waited long enough, each read once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "platform/VxPlatform.h"
#include "sim/SimHost.h"
#include "sim/model/SimStateFile.h"
#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "sim/vxsim/VxSimTool.h"
#include "support/TestSupport.h"

namespace {

using sim::SimHost;

sim::HostState keysAt(std::initializer_list<sim::ScriptedKey> keys) {
    sim::HostState s;
    for (const sim::ScriptedKey& k : keys) s.addKey(k);
    return s;
}

TEST(ScriptedKeys, ComeOnceTheRunHasWaitedAndAreTakenOnce) {
    SimHost::instance().install(keysAt({{3000, 27}}));
    sim::SimConsole::instance().setFeedOnly(true);
    Sleep(2000);
    EXPECT_EQ(_kbhit(), 0);
    EXPECT_EQ(_getch(), 27);  // a read waits for it
    EXPECT_EQ(sim::SimClock::instance().runWaitedMs(), 3000);
    EXPECT_EQ(_getch(), -1);

    SimHost::instance().install(keysAt({{3000, 27}, {1000, 'q'}}));
    Sleep(3500);
    EXPECT_NE(_kbhit(), 0);
    EXPECT_NE(_kbhit(), 0);  // the key test leaves it there
    sim::SimConsole::instance().feedKey('f');
    EXPECT_EQ(_getch(), 'f');  // keys fed in-process first
    EXPECT_EQ(_getch(), 'q');  // then the earliest scripted
    EXPECT_EQ(_getch(), 27);
    EXPECT_EQ(_kbhit(), 0);
    EXPECT_TRUE(SimHost::instance().installedState().keys.empty());
}

// Run-relative: what the state's clock was moved by, or a pin, is not the run's wait.
TEST(ScriptedKeys, CountOnlyTheRunsOwnWaits) {
    sim::HostState s = keysAt({{1000, 'k'}});
    s.clockPinned = true;
    SimHost::instance().install(s);
    sim::SimConsole::instance().setFeedOnly(true);
    sim::SimClock::instance().pin(1767225600000);
    sim::SimClock::instance().advanceMs(5000);
    EXPECT_EQ(_kbhit(), 0);
    Sleep(999);
    EXPECT_EQ(_kbhit(), 0);
    Sleep(1);
    EXPECT_NE(_kbhit(), 0);
}

class ClockAndKeysInFile : public vxtest::TempDirTest {
protected:
    void SetUp() override { setenv(SimHost::kStateEnv, dir_.file("host.state").c_str(), 1); }
    void TearDown() override {
        SimHost::instance().reset();
        unsetenv(SimHost::kStateEnv);
    }
    static void vxsim(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ASSERT_EQ(sim::runVxSim(args, out, err), 0) << err.str();
    }
    sim::HostState onDisk() {
        sim::HostState s;
        bool missing = false;
        std::string error;
        EXPECT_TRUE(sim::SimStateFile::load(dir_.file("host.state"), s, missing, error)) << error;
        return s;
    }
};

// Scripted by the tool, kept in the file, and taken from it by the run that reads them.
TEST_F(ClockAndKeysInFile, TakingAKeyChangesTheFile) {
    vxsim({"keys", "at", "3", "ESC", "ENTER"});
    vxsim({"keys", "at", "1", "SPACE"});
    SimHost::instance().reset();  // a later run
    sim::HostState s = onDisk();
    ASSERT_EQ(s.keys.size(), 3u);
    EXPECT_EQ(s.keys[0].atMs, 1000);
    EXPECT_EQ(s.keys[0].code, ' ');
    EXPECT_EQ(s.keys[1].code, 27);
    EXPECT_EQ(s.keys[2].code, '\r');

    sim::SimConsole::instance().setFeedOnly(true);
    Sleep(3000);
    EXPECT_EQ(_getch(), ' ');
    EXPECT_EQ(_getch(), 27);
    s = onDisk();
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys[0].atMs, 3000);
    EXPECT_EQ(s.keys[0].code, '\r');
}

// The process's time zone for a scope.
class InZone {
public:
    explicit InZone(const char* zone) {
        const char* before = std::getenv("TZ");
        had_ = before != nullptr;
        if (had_) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InZone() {
        if (had_) setenv("TZ", before_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    bool had_ = false;
    std::string before_;
};

// Pinned in one zone, the host's local time in a run in another is the time pinned.
TEST_F(ClockAndKeysInFile, LocalClockReadsBackInAnotherZone) {
    int64_t pinnedAt = 0;
    {
        InZone tokyo("JST-9");
        vxsim({"clock", "2026-12-18", "10:00:00"});
        pinnedAt = onDisk().clockMs;
    }
    SimHost::instance().reset();
    InZone newYork("EST5EDT,M3.2.0,M11.1.0");
    std::string error;
    ASSERT_TRUE(SimHost::instance().applyStateClock(error)) << error;
    EXPECT_EQ(sim::SimClock::instance().nowMs() - pinnedAt, 14 * 3600 * 1000);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2026);
    EXPECT_EQ(now.wMonth, 12);
    EXPECT_EQ(now.wDay, 18);
    EXPECT_EQ(now.wDayOfWeek, 5);
    EXPECT_EQ(now.wHour, 10);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    // A run's waits go back to the file as local time too.
    Sleep(90 * 1000);
    ASSERT_TRUE(SimHost::instance().finishRun(error)) << error;
    EXPECT_NE(vxtest::readFile(dir_.file("host.state")).find("clock local 1797588090000\n"),
              std::string::npos);
}

// A console with no state file looks for keys without making one.
TEST_F(ClockAndKeysInFile, NoStateFileIsCreatedByTheKeyTest) {
    sim::SimConsole::instance().setFeedOnly(true);
    EXPECT_EQ(_kbhit(), 0);
    EXPECT_EQ(_getch(), -1);
    EXPECT_FALSE(vxtest::fileExists(dir_.file("host.state")));
}

}  // namespace
