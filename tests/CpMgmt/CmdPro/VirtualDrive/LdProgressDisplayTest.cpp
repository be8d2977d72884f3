// The live progress display of virtual drives (-LDCC/-LDInit/-LDBI
// -ProgDsply) on the simulated host: every pass clears the screen and
// draws the rows, a second goes by on the virtual clock between passes,
// the firmware is asked every fifteenth pass, and the keys come from the
// simulated console.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr int64_t kClockMs = vxtest::kPinnedClockMs;

std::string darkShades(size_t n) { return std::string(n, '\xB2'); }
std::string lightShades(size_t n) { return std::string(n, '\xB0'); }

// One drawing of the screen; the clearing itself goes to the terminal.
std::string screen(const std::vector<std::string>& rows) {
    std::string text =
        "\n Progress of Virtual Drives...\n\n\r"
        "  Virtual Drive #              Percent Complete                       Time Elps\n\r";
    for (const std::string& r : rows) text += r;
    return text + "\n\r    Press <ESC> key to quit...\n\r";
}

// A drive's row: its number in two columns between nine blanks each, the bar, the time.
std::string vdRow(const char* number, const std::string& bar, const char* time) {
    return std::string("         ") + number + "         " + bar + " " + time + "\n\r";
}

class LdProgressDisplay : public vxtest::InProcessToolRunTest {
protected:
    // `default` on a pinned clock, changed by `change`, with scripted keys.
    void start(const std::function<void(sim::ControllerModel&)>& change,
               const std::vector<sim::ScriptedKey>& keys = {}) {
        installPinnedDefault(change, keys);
    }
    // A run whose terminal output (the screen clearing, the scanner's echo
    // of a comma) is kept in `terminal` instead of reaching the test's.
    vxtest::ToolRun runOnTerminal(std::vector<std::string> words) {
        testing::internal::CaptureStdout();
        vxtest::ToolRun r = run(std::move(words));
        terminal = testing::internal::GetCapturedStdout();
        return r;
    }
    static size_t clears() { return sim::SimConsole::instance().clearCount(); }
    std::string terminal;
    static int64_t waitedMs() { return sim::SimClock::instance().runWaitedMs(); }
};

// A check that ends while the display watches it: its row stays at 00:00:00
// until the first reading with time in it (pass 15), then counts each
// second; the reading after the end (pass 30) shows 100 % with the time
// frozen, and the display ends without another wait. A drive without a
// check is reported first and needs a key.
TEST_F(LdProgressDisplay, RunsToTheEndOfTheCheck) {
    start([](sim::ControllerModel& c) {
        c.operationSeconds = 20;
        c.virtualDrives.at(1).ccRunning = true;
    });
    sim::SimConsole::instance().feedKey('k');
    auto r = runOnTerminal({"-LDCC", "-ProgDsply", "-LALL", "-a0"});

    std::string expected =
        clearLine() + "Check Consistency on VD #0 is not in progress.\n" + "  Press a key to continue...\n";
    const std::string none = lightShades(23) + "00 %" + lightShades(23);
    const std::string most = darkShades(23) + "74 %" + darkShades(10) + lightShades(13);
    for (int pass = 0; pass < 15; ++pass) expected += screen({vdRow(" 1", none, "00:00:00")});
    for (int pass = 15; pass < 30; ++pass) {
        char time[16];
        std::snprintf(time, sizeof time, "00:00:%.2d", pass);
        expected += screen({vdRow(" 1", most, time)});
    }
    expected += screen({vdRow(" 1", darkShades(22) + "100 %" + darkShades(23), "00:00:29")});
    EXPECT_EQ(r.out, expected + exitLine(0));
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(clears(), 31u);
    std::string cleared;
    for (int pass = 0; pass < 31; ++pass) cleared += "\x1b[H\x1b[2J";
    EXPECT_EQ(terminal, cleared) << "the screen is cleared with escape sequences";
    EXPECT_EQ(waitedMs(), 30'000);
    EXPECT_EQ(sim::SimConsole::instance().pendingFedKeys(), 0u);
    EXPECT_FALSE(model().virtualDrives.at(1).ccRunning);
    EXPECT_TRUE(model().virtualDrives.at(1).consistent);
}

// Another key is dropped; ESC ends the display once the pass it came in is
// drawn. A row read with time in it counts on between readings.
TEST_F(LdProgressDisplay, EscEndsItAfterThePass) {
    start(
        [](sim::ControllerModel& c) {
            c.virtualDrives.at(0).fgiRunning = true;
            c.virtualDrives.at(0).fgiProgress = 32768;
            c.virtualDrives.at(0).fgiElapsed = 100;
            c.virtualDrives.at(1).fgiRunning = true;
        },
        {{1000, 'x'}, {2000, 27}});
    auto r = runOnTerminal({"-LDInit", "-ProgDsply", "-L0,1", "-a0"});

    const std::string half = darkShades(23) + "50 %" + lightShades(23);
    const std::string none = lightShades(23) + "00 %" + lightShades(23);
    std::string expected = clearLine();
    for (const char* time : {"00:01:40", "00:01:41", "00:01:42"})
        expected += screen({vdRow(" 0", half, time), vdRow(" 1", none, "00:00:00")});
    EXPECT_EQ(r.out, expected + exitLine(0));
    EXPECT_EQ(clears(), 3u);
    EXPECT_EQ(waitedMs(), 2000);
    EXPECT_TRUE(host().keys.empty());
    EXPECT_TRUE(model().virtualDrives.at(0).fgiRunning) << "the display only watches";
}

// Nothing to watch: a suspended background initialization is reported as
// such, a drive that does not exist is named, one key is awaited, and the
// screen is never cleared. A drive that does not exist alone needs no key.
TEST_F(LdProgressDisplay, NothingRunningWaitsForAKeyAndDrawsNothing) {
    start([](sim::ControllerModel& c) {
        c.virtualDrives.at(1).bgiRunning = true;
        c.virtualDrives.at(1).bgiPaused = true;
    });
    sim::SimConsole::instance().feedKeys("kk");
    auto r = runOnTerminal({"-LDBI", "-ProgDsply", "-L1,7", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "LD-BGI is in Suspend Stage\n" +
                         "Background Initialization on VD #1 is not in Progress.\n" +
                         "Adapter 0: Virtual Drive 7 Does not Exist.\n" + "  Press a key to continue...\n" +
                         exitLine(0));
    EXPECT_EQ(sim::SimConsole::instance().pendingFedKeys(), 1u);

    auto missing = run({"-LDCC", "-ProgDsply", "-L7", "-a0"});
    EXPECT_EQ(missing.out, clearLine() + "Adapter 0: Virtual Drive 7 Does not Exist.\n" + exitLine(0));
    EXPECT_EQ(sim::SimConsole::instance().pendingFedKeys(), 1u);
    EXPECT_EQ(clears(), 0u);
}

}  // namespace
