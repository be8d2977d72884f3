// Clear, rebuild, copyback and secure erase of drives as runs of the tool on
// the simulated `default` controller (enclosure 252, slots 0-7, device id =
// slot; 0-1 the RAID 1 array of virtual drive 0, 2-4 the RAID 5 array of
// virtual drive 1, 5-6 unconfigured good, 7 a spare), on a pinned clock.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/PhysicalDrive/PdProgress.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using sim::DriveOp;
using sim::DriveState;

// The tests that move the clock themselves add the length of an operation to this moment. It has
// to be the one the host is installed at, because the simulated operations are timed from there.
constexpr int64_t kBgClockMs = vxtest::kPinnedClockMs;

// One byte makes one cell, so `n` is also a width in columns. Dark cells are the finished part of
// a progress bar, light ones the rest.
std::string dark(size_t n) { return std::string(n, '\xB2'); }
std::string light(size_t n) { return std::string(n, '\xB0'); }

// Puts a drive in the middle of an operation without sending a start command. `progress` is a
// share of 65535, so 32768 shows as 50 %, and `elapsed` is in seconds. The drive's `state` is not
// touched: a test that wants a rebuilding drive has to set DriveState::Rebuild as well.
void runOp(sim::DriveModel& d, DriveOp op, uint16_t progress, uint16_t elapsed, bool paused = false) {
    d.operation = static_cast<uint8_t>(op);
    d.operationProgress = progress;
    d.operationElapsed = elapsed;
    d.operationPaused = paused;
}

// Each test installs its host once with start() and then makes its runs on it, so a drive that one
// run starts, pauses or stops is found that way by the next run.
class PdBgOps : public vxtest::InProcessToolRunTest {
protected:
    // Has to come before model(), drive() or host().addFault(), because these work on the
    // installed state and a later install would replace what they changed.
    void start(const std::function<void(sim::ControllerModel&)>& change,
               const std::vector<sim::ScriptedKey>& keys = {}) {
        installPinnedDefault(change, keys);
    }
    // For the runs that show a progress display. What such a run writes straight to standard
    // output is caught and dropped, which keeps it out of the test's own report; the text to
    // compare still comes from the console capture inside run(). googletest allows one stdout
    // capture at a time, so the two calls must stay a pair around the run.
    vxtest::ToolRun runOnTerminal(std::vector<std::string> words) {
        testing::internal::CaptureStdout();
        vxtest::ToolRun r = run(std::move(words));
        testing::internal::GetCapturedStdout();
        return r;
    }
    // Searches by device id and not by position, and returns the drive inside the installed host,
    // so a call after a run sees what that run did.
    sim::DriveModel& drive(uint16_t id) {
        for (sim::DriveModel& d : model().drives)
            if (d.id == id) return d;
        // A reference has no empty value to return, so an unknown id throws, and googletest
        // reports the exception as a failure of the test.
        throw std::runtime_error("no drive");
    }
    // Simulated milliseconds spent in waits. The clock is pinned, so a display that runs for 20
    // seconds can be checked to the millisecond without taking that time.
    static int64_t waited() { return sim::SimClock::instance().runWaitedMs(); }
};

// The drive line: percent and bar, enclosure text, elapsed time, ERROR.
TEST(PdProgressLine, PercentBarEnclosureAndTime) {
    struct Case {
        // 0xFFFF stands for a drive without an enclosure and is printed as two dashes; other ids
        // are padded to three digits, so 7 becomes 007.
        uint16_t enclosure;
        uint16_t progress;
        uint16_t elapsed;
        bool error;
        std::string expected;
    };
    // The progress values sit on the edges of the rounding, which goes down: 655 * 100 / 65535 is
    // 0.999 and shows 00, 656 gives 1.001 and shows 01, and 65534 stays at 99. The bar has 23
    // cells on each side of a four-character text, 46 in total: 5 % fills 2.3 of them, so 2, and
    // 99 % fills 45. "100 %" and "ERROR" are one character longer and take a cell from the left
    // side, which keeps the width at 50. The time 3725 is 3600 + 2 * 60 + 5, so 01:02:05.
    const Case cases[] = {
        {252, 0xFFFF, 0, false, "       252 :03     " + dark(22) + "100 %" + dark(23) + " 00:00:00\n\r"},
        {252, 65534, 0, false,
         "       252 :03     " + dark(23) + "99 %" + dark(22) + light(1) + " 00:00:00\n\r"},
        {252, 655, 59, false, "       252 :03     " + light(23) + "00 %" + light(23) + " 00:00:59\n\r"},
        {252, 656, 60, false, "       252 :03     " + light(23) + "01 %" + light(23) + " 00:01:00\n\r"},
        {0xFFFF, 3277, 3725, false,
         "       -- :03     " + dark(2) + light(21) + "05 %" + light(23) + " 01:02:05\n\r"},
        {7, 32768, 1, true, "       007 :03     " + dark(22) + "ERROR" + light(23) + " 00:00:01\n\r"},
    };
    // The slot is 3 in each case and shows as 03. The raw progress goes through percent() first,
    // so the table checks the rounding and the drawing together.
    for (const Case& c : cases)
        EXPECT_EQ(pdprogress::driveLine(c.enclosure, 3, pdprogress::percent(c.progress), c.elapsed, c.error),
                  c.expected)
            << c.progress;
}

TEST_F(PdBgOps, ClearShowsEachDriveAndStopsAtAMissingOne) {
    // 125 seconds show as 2 minutes, because the rest of the division by 60 is dropped.
    start([](sim::ControllerModel& c) { runOp(c.drives.at(5), DriveOp::Clear, 32768, 125); });
    // Asking for progress changes nothing, so a drive that is not clearing gets its own line and
    // the exit code stays 0.
    auto r = run({"-PDClear", "-ShowProg", "-PhysDrv[252:5,252:6]", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Clear Progress on Device at Enclosure 252, Slot 5 Completed 50% in 2 Minutes.\n"
                         "Device(Encl-252 Slot-6) is not in clear process\n" +
                         exitLine(0));

    // Slot 9 does not exist and makes the exit code 1, but the drive before it in the list has
    // already been started and is not rolled back.
    auto started = run({"-PDClear", "-Start", "-PhysDrv[252:6,252:9]", "-a0"});
    EXPECT_EQ(started.out, clearLine() + "Started clear progress on device(Encl-252 Slot-6)\n" +
                               "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n" +
                               exitLine(1));
    EXPECT_EQ(drive(6).operation, static_cast<uint8_t>(DriveOp::Clear));

    // Abort is Stop; a drive that is not clearing is refused by the firmware.
    auto stopped = run({"-PDClear", "-Abort", "-PhysDrv[252:6,252:7]", "-a0"});
    // find() has to return exactly the length of the cleared line, which proves that both lines
    // are there and that nothing is printed before them.
    EXPECT_EQ(stopped.out.find("Stopped clear progress on device(Encl-252 Slot-6)\n"
                               "Failed to stop clear progress on device(Encl-252 Slot-7)\n"),
              clearLine().size());
    EXPECT_EQ(stopped.exitCode, 0x32u);
    EXPECT_EQ(drive(6).operation, static_cast<uint8_t>(DriveOp::None));
}

// Every drive's failure is reported and the first one is the result.
TEST_F(PdBgOps, RebuildReportsEachDriveAndEndsWithTheFirstFailure) {
    // Drive 3 is offline and can be rebuilt; drive 2 is online and cannot, so the list begins with
    // the drive that fails.
    start([](sim::ControllerModel& c) { c.drives.at(3).state = static_cast<uint8_t>(DriveState::Offline); });
    auto r = run({"-PDRbld", "-Start", "-PhysDrv[252:2,252:3]", "-a0"});
    EXPECT_NE(r.out.find("Cannot Rebuild Physical Drive at Enclosure - 252, Slot - 2.\n"
                         "Started rebuild progress on device(Encl-252 Slot-3)\n"),
              std::string::npos)
        << r.out;
    // The later success of slot 3 does not overwrite the code kept from slot 2.
    EXPECT_EQ(r.exitCode, 0x32u);
    EXPECT_EQ(drive(3).state, static_cast<uint8_t>(DriveState::Rebuild));

    auto stop = run({"-PDRbld", "-Stop", "-PhysDrv[252:2]", "-a0"});
    EXPECT_NE(stop.out.find("Device at Enclosure - 252, Slot - 2 is not in Rebuild state.\n"),
              std::string::npos);
    EXPECT_EQ(stop.exitCode, 0x32u);

    // The rebuild ends on the clock: online, with a new sequence number.
    const uint16_t sequence = drive(3).sequence;
    // Moves the clock to one second after the end of the rebuild. The factor 1000LL makes the
    // product 64 bits wide before it is added to the epoch time. The run that follows comes before
    // the checks, so they look at the host after a command at the new time.
    sim::SimClock::instance().pin(kBgClockMs + 1000LL * model().operationSeconds + 1000);
    run({"-PDRbld", "-ShowProg", "-PhysDrv[252:3]", "-a0"});
    EXPECT_EQ(drive(3).state, static_cast<uint8_t>(DriveState::Online));
    EXPECT_NE(drive(3).sequence, sequence);
}

// Covers three drives in one list: one that is rebuilding, one that is paused and one that is
// idle.
TEST_F(PdBgOps, RebuildProgressLinesAndRefusedSuspend) {
    start([](sim::ControllerModel& c) {
        c.drives.at(2).state = static_cast<uint8_t>(DriveState::Rebuild);
        runOp(c.drives.at(2), DriveOp::Rebuild, 16384, 600);
        c.drives.at(3).state = static_cast<uint8_t>(DriveState::Rebuild);
        // The last argument pauses the rebuild. A paused drive shows the suspend line in place of
        // its percentage, so the values 100 and 10 never reach the output.
        runOp(c.drives.at(3), DriveOp::Rebuild, 100, 10, true);
        c.bgOpSuspendResumeSupported = false;
    });
    // 16384 of 65535 is just over a quarter and shows as 25 %; 600 seconds are 10 minutes.
    auto r = run({"-PDRbld", "-ShowProg", "-PhysDrv[252:2,252:3,252:4]", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Rebuild Progress on Device at Enclosure 252, Slot 2 Completed 25% in 10 Minutes.\n"
                         "PD-Rebuild is in Suspend Stage\n"
                         "Device(Encl-252 Slot-4) is not in rebuild process\n" +
                         exitLine(0));

    // No controller support: a refusal, and no drive is touched.
    auto suspend = run({"-PDRbld", "-Suspend", "-PhysDrv[252:2]", "-a0"});
    EXPECT_NE(suspend.out.find("FW not Supported BG Suspend Resume Operations."), std::string::npos);
    EXPECT_NE(suspend.exitCode, 0u);
    // run() clears the trace before it starts, so an empty list here speaks for the refused
    // suspend alone.
    EXPECT_TRUE(sent(kDcmdPdPauseRebuild).empty());
}

TEST_F(PdBgOps, CopybackChecksItsDrivesAndReportsItsProgress) {
    start([](sim::ControllerModel& c) {
        // 32767 is one step below half of the scale, 49.999 %, and shows as 49; 59 seconds show as
        // 0 minutes.
        runOp(c.drives.at(0), DriveOp::Copyback, 32767, 59);
        c.bgOpSuspendResumeSupported = false;
    });
    // A start needs two drives, the source and the target, while a stop takes one. Each list here
    // has the wrong count for its word.
    for (auto words : {std::vector<std::string>{"-PDCpyBk", "-Start", "-PhysDrv[252:1]", "-a0"},
                       std::vector<std::string>{"-PDCpyBk", "-Stop", "-PhysDrv[252:1,252:5]", "-a0"}}) {
        // run() takes the words by value, so `words[1]` is still intact for the failure message.
        auto r = run(words);
        EXPECT_EQ(r.out, clearLine() + "Invalid Physical drive(s) specified.\n" + exitLine(1)) << words[1];
        // The count is checked before a drive is asked for its progress.
        EXPECT_TRUE(sent(kDcmdPdGetProgress).empty());
    }
    auto shown = run({"-PDCpyBk", "-ShowProg", "-PhysDrv[252:0]", "-a0"});
    EXPECT_EQ(shown.out,
              clearLine() +
                  "Copyback Progress on Device at Enclosure 252, Slot 0 Completed 49% in 0 Minutes.\n" +
                  exitLine(0));
    // Drive 1 is not copying. As with the other progress reports this is an answer and not a
    // failure, so the exit code is 0.
    auto idle = run({"-PDCpyBk", "-ShowProg", "-PhysDrv[252:1]", "-a0"});
    EXPECT_EQ(idle.out, clearLine() + "Physical Drive is not in Copyback state.\n" + exitLine(0));
    // The count is right here, so the command gets as far as looking the drives up and ends at
    // slot 9 with exit code 1.
    auto missing = run({"-PDCpyBk", "-Start", "-PhysDrv[252:1,252:9]", "-a0"});
    EXPECT_EQ(missing.out,
              clearLine() + "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n" + exitLine(1));
    // Drive 0 really is copying, so the refusal comes from the missing controller support and not
    // from the state of the drive. The wording differs from the one the rebuild command uses for
    // the same case.
    auto suspend = run({"-PDCpyBk", "-Suspend", "-PhysDrv[252:0]", "-a0"});
    EXPECT_EQ(suspend.out, clearLine() + "FW Not Allowed Suspend-Resume on BG Operations.\n" + exitLine(1));
}

TEST_F(PdBgOps, CopybackStartsAndEndsOnTheClock) {
    // The target gets the size of the source, so that its capacity cannot be a reason to refuse
    // the copy.
    start([](sim::ControllerModel& c) { c.drives.at(6).blocks = c.drives.at(1).blocks; });
    // The first drive of the list is the source, a member of the RAID 1 array, and the second is
    // the target.
    auto r = run({"-PDCpyBk", "-Start", "-PhysDrv[252:1,252:6]", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Started Copyback Operation Successfully. \n" + exitLine(0));
    sim::SimClock::instance().pin(kBgClockMs + 1000LL * model().operationSeconds + 1000);
    run({"-PDCpyBk", "-ShowProg", "-PhysDrv[252:1]", "-a0"});
    // At the end the two drives have changed roles: the target is the online member and the source
    // is free.
    EXPECT_EQ(drive(6).state, static_cast<uint8_t>(DriveState::Online));
    EXPECT_EQ(drive(1).state, static_cast<uint8_t>(DriveState::UnconfiguredGood));
}

// Suspend and resume lines follow each other without a line end; a drive
// that refuses makes the result nonzero.
TEST_F(PdBgOps, SuspendAndResumeLines) {
    // Drive 2 is rebuilding and drive 0 is copying, neither of them paused; drive 3 is online and
    // has nothing to suspend.
    start([](sim::ControllerModel& c) {
        c.bgOpSuspendResumeSupported = true;
        c.drives.at(2).state = static_cast<uint8_t>(DriveState::Rebuild);
        runOp(c.drives.at(2), DriveOp::Rebuild, 100, 10);
        runOp(c.drives.at(0), DriveOp::Copyback, 100, 10);
    });
    auto r = run({"-PDRbld", "-Suspend", "-PhysDrv[252:2,252:3]", "-a0"});
    // The exit line begins with a line end of its own, so the text closes properly although the
    // two messages run together.
    EXPECT_EQ(r.out, clearLine() + "PD Rebuild Suspend Operation is Successfull. PDID= 2" +
                         "PD Rebuild Suspend Operation is not allowed. PDID= 3" + exitLine(1));
    EXPECT_TRUE(drive(2).operationPaused);
    // Works because the run before left drive 2 paused on the same host.
    auto resumed = run({"-PDRbld", "-Resume", "-PhysDrv[252:2]", "-a0"});
    EXPECT_EQ(resumed.out, clearLine() + "PD Rebuild Resume Operation is Successfull. PDID= 2" + exitLine(0));
    // Drive 0 is copying but was never paused, so there is nothing to resume.
    auto copyback = run({"-PDCpyBk", "-Resume", "-PhysDrv[252:0]", "-a0"});
    EXPECT_EQ(copyback.out,
              clearLine() + "PD Copy Back Resume Operation is not allowed. PDID= 0" + exitLine(1));
    // Start and stop in one command exclude each other; the run has to fail without choosing one
    // of them.
    auto twoWords = run({"-PDRbld", "-Start", "-Stop", "-PhysDrv[252:2]", "-a0"});
    EXPECT_NE(twoWords.exitCode, 0u);
    EXPECT_TRUE(sent(kDcmdPdStartRebuild).empty() && sent(kDcmdPdStopRebuild).empty());
}

// The complete text of one pass of the rebuild display, with `lines` as its drive rows. The
// display prints the whole text again on each pass, so the expected output of several passes is
// this text repeated. The line ends are "\n\r", in that order.
std::string rebuildScreen(const std::vector<std::string>& lines) {
    std::string text =
        "\n      Rebuild progress of physical drives...\n\n\r"
        "  Enclosure:Slot               Percent Complete                       Time Elps\n\r";
    for (const std::string& l : lines) text += l;
    return text + "\n\r    Press <ESC> key to quit...\n\r";
}

// An idle drive is reported and needs a key; the rebuilding one counts its
// time between readings; ESC ends the display after its pass.
TEST_F(PdBgOps, RebuildDisplayCountsBetweenReadingsAndEndsAtEsc) {
    start(
        [](sim::ControllerModel& c) {
            c.drives.at(2).state = static_cast<uint8_t>(DriveState::Rebuild);
            runOp(c.drives.at(2), DriveOp::Rebuild, 65534, 600, false);
            // A very long operation, so that the two simulated seconds of the run cannot finish
            // the rebuild.
            c.operationSeconds = 100000;
        },
        {{2000, 27}});
    // Answers the prompt that the idle drive 4 causes. The scripted key, ESC (27) at 2000 ms, is
    // then left for the display.
    sim::SimConsole::instance().feedKey('k');
    auto r = runOnTerminal({"-PDRbld", "-ProgDsply", "-PhysDrv[252:4,252:2]", "-a0"});
    std::string expected = clearLine() + "Device(Encl-252 Slot-4) is not in rebuild process\n" +
                           "  Press a key to continue...\n";
    const std::string bar = dark(23) + "99 %" + dark(22) + light(1);
    // The passes are one second apart and start from the 600 seconds that the drive reported. With
    // a single reading for three passes, the second and third time are counted by the display
    // itself.
    for (const char* time : {"00:10:00", "00:10:01", "00:10:02"})
        expected += rebuildScreen({"       252 :02     " + bar + " " + time + "\n\r"});
    EXPECT_EQ(r.out, expected + exitLine(0));
    EXPECT_EQ(waited(), 2000);
    EXPECT_EQ(sent(kDcmdPdGetProgress).size(), 3u) << "two in the choosing, one on the first pass";
}

// A reading that fails shows ERROR and counts a second; a pass whose every
// reading failed ends the display, with the failure as the result.
TEST_F(PdBgOps, FailedReadingShowsErrorAndEndsThePass) {
    start([](sim::ControllerModel& c) {
        c.drives.at(2).state = static_cast<uint8_t>(DriveState::Rebuild);
        runOp(c.drives.at(2), DriveOp::Rebuild, 32768, 100);
    });
    // Built by hand and not with failOnce(), because the fault has to skip the first reading and
    // hit the second.
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdPdGetProgress;
    f.status = 0x03;
    f.nth = 2;  // the first pass's reading; the choosing reads first
    host().addFault(f);
    auto r = runOnTerminal({"-PDRbld", "-ProgDsply", "-PhysDrv[252:2]", "-a0"});
    // Without a reading there is no percentage, so the bar is empty although the drive stands at
    // half. The time starts from zero as well: it shows one second and not the drive's 100.
    const std::string screen =
        rebuildScreen({"       252 :02     " + light(22) + "ERROR" + light(23) + " 00:00:01\n\r"});
    // Compares the beginning of the output and leaves what follows the first screen open.
    EXPECT_EQ(r.out.substr(0, clearLine().size() + screen.size()), clearLine() + screen);
    // The firmware status 0x03 becomes the exit code unchanged.
    EXPECT_EQ(r.exitCode, 3u);
    // The display ended in its first pass, before the first wait.
    EXPECT_EQ(waited(), 0);
}

// The same layout as rebuildScreen() under the heading for clearing.
std::string clearScreenText(const std::vector<std::string>& lines) {
    std::string text =
        "\n      Clear progress of physical drives...\n\n\r"
        "  Enclosure:Slot               Percent Complete                       Time Elps\n\r";
    for (const std::string& l : lines) text += l;
    return text + "\n\r    Press <ESC> key to quit...\n\r";
}

// A clear that ends while watched shows 100 % at the next reading, and the
// display ends there by itself.
TEST_F(PdBgOps, ClearDisplayEndsAtTheReadingAfterTheEnd) {
    start([](sim::ControllerModel& c) {
        // The clear ends after 10 simulated seconds, between two readings of the display.
        c.operationSeconds = 10;
        runOp(c.drives.at(5), DriveOp::Clear, 0, 0);
    });
    auto r = runOnTerminal({"-PDClear", "-ProgDsply", "-PhysDrv[252:5]", "-a0"});
    EXPECT_EQ(r.exitCode, 0u);
    // The display does not notice the end at 10 s. It goes on counting until its next reading at
    // 15 s, which finds the drive finished; the last row therefore keeps 14, the last second that
    // was counted.
    EXPECT_EQ(waited(), 15000);
    const std::string done = "       252 :05     " + dark(22) + "100 %" + dark(23) + " 00:00:14\n\r";
    const std::string last = clearScreenText({done});
    // The subtraction below is unsigned: with a shorter output it would wrap around and substr()
    // would throw instead of showing the difference.
    ASSERT_GE(r.out.size(), last.size() + exitLine(0).size());
    EXPECT_EQ(r.out.substr(r.out.size() - last.size() - exitLine(0).size()), last + exitLine(0));
    EXPECT_EQ(drive(5).operation, static_cast<uint8_t>(DriveOp::None));
}

TEST_F(PdBgOps, SecureErasePatternsAreCheckedAndSent) {
    // The preset is used as it is; start() just needs a function.
    start([](sim::ControllerModel&) {});
    struct Case {
        const char* pattern;
        std::string printed;
    };
    // The first pattern is too short and is refused without being repeated in the message. The
    // second has the right length of eight but holds a character that is not a binary digit, and
    // is printed back. The line end in `printed` keeps the first text from matching the second
    // message.
    for (const Case& c :
         {Case{"1010", "Invalid pattern\n"}, Case{"1010101a", "Invalid pattern 1010101a\n"}}) {
        auto r =
            run({"-SecureErase", "-Start", "Normal", "-ErasePattern", c.pattern, "-PhysDrv[252:5]", "-a0"});
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        EXPECT_NE(r.exitCode, 0u);
        EXPECT_TRUE(sent(kDcmdPdStartErase).empty());
    }
    // The state refusal is reported, the walk goes on, and the result is nonzero.
    auto r = run({"-SecureErase", "-Start", "Normal", "-ErasePattern", "10101010", "-ErasePattern",
                  "01010101", "-PhysDrv[252:0,252:5]", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Adapter: 0: Physical Device at EnclId-252 SlotId-0 is not in appropriate state to "
                         "start the requested operation\n"
                         "Adapter 0: Secure Erase is started on Physical Device at EnclId-252 SlotId-5.\n" +
                         exitLine(1));
    // The first pattern has its highest bit on the left, so 10101010 is stored as 0xAA and
    // 01010101 as 0x55. Drive 5 has them although drive 0 was refused before it.
    EXPECT_EQ(drive(5).eraseType, 1);
    EXPECT_EQ(drive(5).erasePattern1, 0xAA);
    EXPECT_EQ(drive(5).erasePattern2, 0x55);
}

TEST_F(PdBgOps, SecureEraseProgressOfDrivesAndVirtualDrives) {
    start([](sim::ControllerModel& c) {
        // 150 seconds show as 2 minutes, and the 61 seconds of the virtual drive below as 1.
        runOp(c.drives.at(5), DriveOp::Erase, 32768, 150);
        c.virtualDrives.at(1).erasing = true;
        c.virtualDrives.at(1).eraseProgress = 16384;
        c.virtualDrives.at(1).eraseElapsed = 61;
    });
    auto pd = run({"-SecureErase", "-ShowProg", "-PhysDrv[252:5,252:6]", "-a0"});
    EXPECT_EQ(pd.out,
              clearLine() +
                  "Secure Erase Progress on Device at Enclosure 252, Slot 5 Completed 50% in 2 Minutes.\n"
                  "Secure Erase is not in progress on Device(Encl-252 Slot-6)\n" +
                  exitLine(0));
    // With ALL the idle virtual drive 0 gets a line too, and the exit code stays 0.
    auto vd = run({"-SecureErase", "-ShowProg", "-LALL", "-a0"});
    EXPECT_EQ(vd.out, clearLine() + "Secure Erase on VD #0 is not in progress.\n" +
                          "Secure Erase on VD #1 (target id #1) Completed 25% in 1 Minutes.\n" + exitLine(0));
    // A virtual drive that does not exist is reported with exit code 0, unlike a missing physical
    // drive in the start commands, which ends with 1.
    auto none = run({"-SecureErase", "-Stop", "-L5", "-a0"});
    EXPECT_EQ(none.out, clearLine() + "Adapter 0: Virtual Drive 5 Does not Exist.\n" + exitLine(0));
    auto stop = run({"-SecureErase", "-Stop", "-L1", "-a0"});
    EXPECT_EQ(stop.out,
              clearLine() + "Adapter 0: Secure Erase is stopped on Virtual Drive 1.\n" + exitLine(0));
    EXPECT_FALSE(model().virtualDrives.at(1).erasing);
}

// An erase started with DeleteVd runs on the clock; the display watches it
// until the firmware has deleted the drive (20 s in): with its line gone
// nothing is left to show and the display ends in that pass.
TEST_F(PdBgOps, VirtualDriveEraseWithDeleteEndsTheDisplay) {
    // Sets the length of the erase, which the watched time below has to match.
    start([](sim::ControllerModel& c) { c.operationSeconds = 20; });
    auto started = run({"-SecureErase", "-Start", "Simple", "-DeleteVd", "-L1", "-a0"});
    EXPECT_EQ(started.out,
              clearLine() + "Adapter 0: Secure Erase is started on Virtual Drive 1.\n" + exitLine(0));
    auto r = runOnTerminal({"-SecureErase", "-ProgDsply", "-L1", "-a0"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(waited(), 20000);
    const std::string empty =
        "\n Progress of Virtual Drives...\n\n\r"
        "  Virtual Drive #              Percent Complete                       Time Elps\n\r"
        "\n\r    Press <ESC> key to quit...\n\r";
    EXPECT_EQ(r.out.substr(r.out.size() - empty.size() - exitLine(0).size()), empty + exitLine(0));
    // Stops the test here if the count is wrong, before the element is used. What remains has to
    // be virtual drive 0, the one that was not erased.
    ASSERT_EQ(model().virtualDrives.size(), 1u);
    EXPECT_EQ(model().virtualDrives.at(0).target, 0);

    // An idle virtual drive leaves nothing to watch: the run prints the prompt and ends without
    // drawing a screen. No key is fed for the prompt.
    auto noVd = run({"-SecureErase", "-ProgDsply", "-L0", "-a0"});
    EXPECT_EQ(noVd.out, clearLine() + "Secure Erase on VD #0 is not in progress.\n" +
                            "  Press a key to continue...\n" + exitLine(0));
}

}  // namespace
