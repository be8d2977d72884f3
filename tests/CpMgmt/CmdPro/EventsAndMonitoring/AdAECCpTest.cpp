// The advanced event capture as runs of the tool on the simulated host:
// start, stop, mode and filters with what they send, the settings shown, and
// the capture file: written only once the capture stopped, whole or not at
// all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwEventLog.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Checks the event capture command through three things: the text and exit code of a run, the
// mailboxes the firmware received, and the files on disk. A test installs a preset first; the runs
// after it share that simulated controller, so a capture started by one run can be filled, stopped
// and fetched by later ones. Faults are armed just before the run they should hit. Fetching needs
// a stopped capture, which is why the tests start, log, stop and then get.
const char kCaptureFile[] = "QXAEC.dat";
const char kNotStopped[] = "Advanced Event Capture is not stopped.\n";

class AecRun : public vxtest::InProcessToolRunTest {
protected:
    // Writes events directly into the simulated firmware's log, with codes counting up from 0x40.
    // Call it between a start and a stop, so that the events fall into the capture.
    void logEvents(int n) {
        for (int i = 0; i < n; ++i)
            sim::FwEventLog::log(model(), static_cast<uint16_t>(0x40 + i), sim::EventClass::Info,
                                 sim::EventLocale::kController, "event");
    }
};

TEST_F(AecRun, ActionsSendTheirMailboxes) {
    installPreset("default");
    struct Case {
        std::vector<std::string> words;
        // The first word selects the action and the others carry its arguments. Start with 300
        // events sends {2, 300, 0}, and without a count the second word is 0; a filter sends the
        // group before the mask, {4, 2, 16}.
        std::array<uint32_t, 3> mailbox;
        const char* done;
    };
    const Case cases[] = {
        {{"-AdpAEC", "-Start", "-a0"}, {2, 0, 0}, "Advanced Event Capture is started.\n"},
        {{"-AdpAEC", "-Start", "-NumEvents", "300", "-a0"},
         {2, 300, 0},
         "Advanced Event Capture is started.\n"},
        {{"-AdpAEC", "-Stop", "-a0"}, {1, 0, 0}, "Advanced Event Capture is stopped.\n"},
        {{"-AdpAEC", "-CaptureMode", "-Full", "-a0"}, {3, 1, 0}, "Advanced Event Capture mode is set.\n"},
        {{"-AdpAEC", "-CaptureMode", "-Continuous", "-a0"},
         {3, 0, 0},
         "Advanced Event Capture mode is set.\n"},
        {{"-AdpAEC", "-Filter", "16", "-Group", "2", "-a0"},
         {4, 2, 16},
         "Advanced Event Capture filter mask is set. \n"},
        {{"-AdpAEC", "-Clear", "16", "-Group", "2", "-a0"},
         {5, 2, 16},
         "Advanced Event Capture mode filter mask is cleared. \n"},
        {{"-AdpAEC", "-Disable", "-a0"}, {0, 0, 0}, "Advanced Event Capture is disabled.\n"},
    };
    for (const Case& c : cases) {
        const vxtest::ToolRun r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.done + exitLine(0)) << c.words[1];
        // Comparing with a list of one mailbox also shows that the run sent the command once;
        // sent() has to give this run's mailboxes alone for that to hold.
        EXPECT_EQ(sent(kDcmdCtrlEventCapture), (std::vector<std::array<uint32_t, 3>>{c.mailbox}))
            << c.words[1];
    }
    // A group beyond a byte would reach another group: refused.
    const vxtest::ToolRun r = run({"-AdpAEC", "-Filter", "16", "-Group", "257", "-a0"});
    // 257 is 0x101, so cut to a byte it would become group 1.
    EXPECT_NE(r.out.find("Failed to parse command. Use -h option for usage.\n"), std::string::npos) << r.out;
    // The refusal comes while parsing, before anything goes to the firmware.
    EXPECT_TRUE(sent(kDcmdCtrlEventCapture).empty());

    // A refused action prints nothing of its own, and the run ends with 1, not with the firmware's
    // status 0x2D.
    failOnce(kDcmdCtrlEventCapture, 0x2D);
    const vxtest::ToolRun failed = run({"-AdpAEC", "-Stop", "-a0"});
    EXPECT_EQ(failed.out, clearLine() + exitLine(1));
}

TEST_F(AecRun, ShowPrintsTheSettings) {
    // The settings are placed in the model without any start, so the printout shows a stopped
    // capture with empty buffers. Mode 2 is shown as Full, and the two masks are shown as host
    // first, firmware second.
    installPreset("default", [](sim::ControllerModel& m) {
        m.aecEnabled = true;
        m.aecMode = 2;
        m.aecEvents = 40;
        m.aecFilterMasks = {5, 6};
    });
    const vxtest::ToolRun r = run({"-AdpAEC", "-Show", "-a0"});
    EXPECT_EQ(
        r.out,
        clearLine() +
            "Advanced Event Capture Settings: \n\nAEC enabled : Yes \nAdvanced Event Capture : Stopped \n"
            "Capture Mode : Full \nNumber of events to capture : 40 \n"
            "Number of events captured in buffer : 0 \nNumber of segments in buffer : 0 \n"
            "Host filter mask : 5 \nFirmware filter mask : 6 \n" +
            exitLine(0));
}

TEST_F(AecRun, TheCaptureIsFetchedOnceStopped) {
    installPreset("default");
    // Asserted and not just expected, because the rest of the test means nothing without a running
    // capture.
    ASSERT_EQ(run({"-AdpAEC", "-Start", "-a0"}).exitCode, 0u);
    logEvents(3);
    vxtest::ToolRun r = run({"-AdpAEC", "-Get", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kNotStopped + exitLine(1));
    EXPECT_FALSE(vxtest::fileExists(kCaptureFile)) << "a running capture leaves no file";

    ASSERT_EQ(run({"-AdpAEC", "-Stop", "-a0"}).exitCode, 0u);
    r = run({"-AdpAEC", "-Get", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Events are captured in the file QXAEC.dat\n" + exitLine(0));
    // Three events do not fill a segment, yet the file gets the whole segment of 32768 bytes.
    EXPECT_EQ(vxtest::readFile(kCaptureFile).size(), 32768u);
    // One segment means one read, with index 0 in the mailbox.
    EXPECT_EQ(sent(kDcmdCtrlReadEventCapture), (std::vector<std::array<uint32_t, 3>>{{0, 0, 0}}));

    // The firmware's own answer that the capture has not stopped.
    failOnce(kDcmdCtrlReadEventCapture, 97);
    r = run({"-AdpAEC", "-Get", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kNotStopped + exitLine(1));
    // The refused fetch must not have opened the existing file for writing.
    EXPECT_EQ(vxtest::readFile(kCaptureFile).size(), 32768u) << "the earlier capture stays";

    // Another name replaces that file; a capture of no segments makes it empty.
    vxtest::writeFile("aec.bin", "older capture");
    ASSERT_EQ(run({"-AdpAEC", "-Start", "-a0"}).exitCode, 0u);
    // Nothing is logged between this start and stop. The three events of the earlier capture are
    // gone as well, so the fetch succeeds with zero segments.
    ASSERT_EQ(run({"-AdpAEC", "-Stop", "-a0"}).exitCode, 0u);
    r = run({"-AdpAEC", "-Get", "-f", "aec.bin", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Events are captured in the file aec.bin\n" + exitLine(0));
    EXPECT_EQ(vxtest::readFile("aec.bin"), "");
}

// A segment or the settings that cannot be read fail the fetch, and the
// file stays as it was.
TEST_F(AecRun, AFailedReadLeavesNoPartialCapture) {
    for (uint32_t opcode : {kDcmdCtrlReadEventCapture, kDcmdCtrlGetEventCaptureSettings}) {
        // Installed anew for each opcode, so the second round does not inherit the first one's
        // capture or fault.
        installPreset("default", [](sim::ControllerModel& m) { m.aecEnabled = true; });
        ASSERT_EQ(run({"-AdpAEC", "-Start", "-a0"}).exitCode, 0u);
        logEvents(2100);  // two segments
        ASSERT_EQ(run({"-AdpAEC", "-Stop", "-a0"}).exitCode, 0u);
        vxtest::writeFile(kCaptureFile, "earlier");
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = opcode;
        f.status = 0x2D;
        // The segment read fails the second time, after the first segment has already arrived;
        // that is the moment a half-written file could appear. The settings read needs no such
        // choice of occurrence.
        f.nth = opcode == kDcmdCtrlReadEventCapture ? 2 : 0;
        // Added after the start and stop, so that the fault meets the fetch and not the
        // preparation.
        host().addFault(f);
        const vxtest::ToolRun r = run({"-AdpAEC", "-Get", "-a0"});
        EXPECT_EQ(r.out, clearLine() +
                             "Adapter #0: Failed to Perform Get Advanced Event Capture Operation.\n" +
                             exitLine(1))
            << std::hex << opcode;
        // The old content must survive, and no temporary file may stay beside it, even though one
        // segment was read.
        EXPECT_EQ(vxtest::readFile(kCaptureFile), "earlier") << std::hex << opcode;
        EXPECT_FALSE(vxtest::fileExists(std::string(kCaptureFile) + ".partial"));
    }
}

}  // namespace
