// Date and time, BIOS, boot drive and downgrade as real runs of the tool on
// the simulated host: the command lines as typed, the exit codes, and a
// change that waits for `vxsim reboot`.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

// Runs the command-line tool and the simulator's own tool as separate processes and compares their
// output and exit codes. The runs share one state file in a temporary directory, named to them
// through VXSIM_STATE, so what one command changes is there for the next. SetUp must save that
// file before the first run, and controller() reads it back to show what a command left behind.
// The expected output is put together from this line-clearing prefix, the command's message and
// exitLine().
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";

std::string exitLine(int code) {
    char buf[32];
    // The precision pads to two hex digits, so 3 prints as 0x03. Even eight digits need only 24
    // bytes with the terminator.
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

class AdapterControlRun : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        env_["VXSIM_STATE"] = dir_.file("host.state");
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        s.clockPinned = true;
        s.clockMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
        std::string error;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, error)) << error;
    }
    // Loads the file anew and returns a copy, so call it again after each run; an earlier copy
    // does not follow later changes.
    sim::ControllerModel controller() {
        sim::HostState s;
        bool missing = false;
        std::string error;
        EXPECT_TRUE(sim::SimStateFile::load(dir_.file("host.state"), s, missing, error)) << error;
        return s.controllers.at(0);
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    void vxsim(const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env_);
        // ASSERT_EQ needs a function returning void, and it leaves only this helper: the calling
        // test goes on after a failure.
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::map<std::string, std::string> env_;
};

// What follows the scanner's echo of the line (its stray colons included).
std::string afterEcho(const std::string& out) {
    // Output without a carriage return is handed back whole, so a failed comparison still shows
    // everything.
    const size_t clear = out.find('\r');
    return clear == std::string::npos ? out : out.substr(clear);
}

TEST_F(AdapterControlRun, TimeFirstThenDateAndTheControllersRefusal) {
    // The time may come before the date, as here, or after it, as in the refused line below.
    // 20131003 is year, month, day and reads back as 10/03/2013.
    auto set = tool({"-AdpSetTime", "12:30:05", "20131003", "-a0"});
    EXPECT_EQ(afterEcho(set.out), kClearLine + "New date/time is set on Adapter 0\n" + exitLine(0));
    EXPECT_EQ(set.status, 0);
    auto get = tool({"-AdpGetTime", "-a0"});
    EXPECT_EQ(get.out, kClearLine + "\nAdapter 0:\n    Date: 10/03/2013\n    Time: 12:30:05\n" + exitLine(0));

    const int64_t offset = controller().timeOffset;
    auto refused = tool({"-AdpSetTime", "21000229", "00:00:00", "-a0"});
    const std::string refusal = afterEcho(refused.out);
    // rfind() with position 0 matches only at the start, so this checks that the output begins
    // with the refusal.
    EXPECT_EQ(refusal.rfind(kClearLine + "Failed to Set data on Adapter 0\n", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(exitLine(3)), std::string::npos) << refusal;
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(controller().timeOffset, offset);
}

TEST_F(AdapterControlRun, OptionWordsInTheirPlaceOnly) {
    // The first element names its type so that the list's type can be deduced; the others convert
    // to it. The lines have an option after the adapter, two options at once, no adapter, or -Set
    // without a drive.
    for (const std::vector<std::string>& line : {std::vector<std::string>{"-AdpBIOS", "-a0", "-Enbl"},
                                                 {"-AdpBIOS", "-Enbl", "-Dsbl", "-a0"},
                                                 {"-AdpAutoRbld", "-a0", "-Dsply"},
                                                 {"-AdpAutoRbld", "-Enbl", "-Dsply", "-a0"},
                                                 {"-AdpShutDown"},
                                                 {"-AdpBootDrive", "-Set", "-a0"}}) {
        std::string joined;
        for (const std::string& w : line) joined += w + " ";
        SCOPED_TRACE(joined);
        auto r = tool(line);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find("Invalid input at or near token"), std::string::npos) << r.out;
    }
    auto bios = tool({"-AdpBIOS", "-Dsbl", "-aALL"});
    // One line for -aALL, as the preset host has a single adapter.
    EXPECT_EQ(bios.out, kClearLine + "BIOS is Disabled on Adapter 0.\n" + exitLine(0));
    EXPECT_TRUE(controller().biosDisabled);
}

TEST_F(AdapterControlRun, BootDriveByEnclosureAndSlot) {
    // The drive is put in the jbod state before it is chosen as boot drive.
    vxsim({"set", "drive", "5", "state=jbod"});
    // The enclosure is given as ? and the read below reports it as 252, with slot 5 as typed.
    auto set = tool({"-AdpBootDrive", "-Set", "-PhysDrv", "[?:5]", "-a0"});
    EXPECT_EQ(set.out, kClearLine + "Boot Physical drive is successfully set on Adapter 0\n" + exitLine(0));
    auto get = tool({"-AdpBootDrive", "-Get", "-a0"});
    EXPECT_EQ(get.out,
              kClearLine + "Adapter 0: Boot Physical Drive -- EnclId- 252 Slotid - 5.\n" + exitLine(0));
}

TEST_F(AdapterControlRun, DowngradeTakesEffectAtTheNextReboot) {
    auto r = tool({"-AdpDowngrade", "-a0"});
    EXPECT_EQ(r.out,
              kClearLine +
                  "Please shut down your system and ensure that the memory module is disconnected from the "
                  "controller and reboot the system.\n" +
                  exitLine(0));
    EXPECT_FALSE(controller().qxlMode);
    vxsim({"set", "controller", "0", "memory-mb=0"});
    // Taking the memory away is not enough by itself; the mode changes only at the reboot. The
    // request has to last in the state file across both simulator runs.
    EXPECT_FALSE(controller().qxlMode);
    vxsim({"reboot"});
    EXPECT_TRUE(controller().qxlMode);
}

}  // namespace
