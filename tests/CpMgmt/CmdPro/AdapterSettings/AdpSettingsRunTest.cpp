// The settings file and the settings verification as real runs of the tool
// on the simulated host: output and exit codes byte for byte, and what the
// state file holds afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

// What the tokenizer writes over the echoed line once the command checks out.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";

// The code is printed with at least two hex digits, so 3 gives "0x03". The longest case, eight
// digits, takes 24 bytes with the terminating null and fits the buffer.
std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

// The state file is the one link between a test and the tool: save() writes it, VXSIM_STATE names
// it to the process, and load() reads back what the run left. Edits to a HostState in memory reach
// the tool only through save().
class AdpSettingsRun : public vxtest::TempDirTest {
protected:
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }

    sim::HostState preset(const std::string& name) {
        sim::HostState s;
        EXPECT_TRUE(sim::SimPresets::build(name, s));
        return s;
    }
    // ASSERT_ needs a void function, and a failure leaves just this helper, not the calling test.
    // The helpers that return a state use EXPECT_ instead.
    void save(const sim::HostState& s) {
        std::string error;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, error)) << error;
    }
    sim::HostState load() {
        sim::HostState s;
        bool missing = false;
        std::string error;
        EXPECT_TRUE(sim::SimStateFile::load(dir_.file("host.state"), s, missing, error)) << error;
        return s;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }

    std::map<std::string, std::string> env_;
};

TEST_F(AdpSettingsRun, ProgramThenVerifyAndARefusedFileChangesNothing) {
    sim::HostState s = preset("default");
    // With OEM id 0 the same command ends with 1, as a later test shows, so 8 has to be in place
    // before programming. Starting the rate at 30 makes the change to 50 visible.
    s.controllers.at(0).oemId = 8;
    s.controllers.at(0).mfgBackgroundRate = 30;
    save(s);
    vxtest::writeFile("mfc.txt", "BackgroundRate=50\nDISABLEHII=1\nOEM=8\n");

    auto program = tool({"-AdpSettings", "-Read", "-f", "mfc.txt", "-a0"});
    EXPECT_EQ(program.out, kClearLine + "OEM =8\n" + exitLine(0));
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(load().controllers.at(0).mfgBackgroundRate, 50);

    auto same = tool({"-AdpSetVerify", "-f", "mfc.txt", "-aALL"});
    EXPECT_EQ(same.out, kClearLine + "Adapter #0\n\n\nDifferences Found:\nNone\n" + exitLine(0));
    EXPECT_EQ(same.status, 0);

    // The first line is acceptable and differs from the stored 50, the second is out of range. A
    // rate still at 50 afterwards proves that the accepted line was not sent on its own.
    vxtest::writeFile("bad.txt", "BACKGROUNDRATE=20\nFLUSHTIME=300\n");
    auto refused = tool({"-AdpSettings", "-Read", "-f", "bad.txt", "-a0"});
    EXPECT_EQ(refused.out,
              kClearLine + "\nFailed to Program the Adapter because of invalid value of key: FLUSHTIME.\n" +
                  exitLine(3));
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(load().controllers.at(0).mfgBackgroundRate, 50);

    // Comparing checks no ranges: 300 is merely another value here, so both keys are listed and
    // the exit code is 1 instead of 3.
    auto differs = tool({"-AdpSetVerify", "-f", "bad.txt", "-a0"});
    EXPECT_EQ(differs.out,
              kClearLine + "Adapter #0\n\n\nDifferences Found:\nbackGroundRate\nflushTime\n" + exitLine(1));
    EXPECT_EQ(differs.status, 1);
}

// A device that never ends is refused at once by both commands.
TEST_F(AdpSettingsRun, AnEndlessDeviceIsNotRead) {
    VX_SKIP_WITHOUT_POSIX_FILES("/dev/zero (a folder is refused in AdpSettingsCmdTest)");
    sim::HostState s = preset("default");
    s.controllers.at(0).oemId = 8;
    save(s);
    const std::string refusal = "ERROR: /dev/zero is not a regular file.\n";
    auto program = tool({"-AdpSettings", "-Read", "-f", "/dev/zero", "-a0"});
    EXPECT_EQ(program.out, kClearLine + refusal + exitLine(1));
    EXPECT_EQ(program.status, 1);
    auto verify = tool({"-AdpSetVerify", "-f", "/dev/zero", "-a0"});
    // Verification prints the adapter heading before it turns to the file, so the refusal follows
    // it; programming has no heading.
    EXPECT_EQ(verify.out, kClearLine + "Adapter #0\n\n" + refusal + exitLine(1));
    EXPECT_EQ(verify.status, 1);
}

TEST_F(AdpSettingsRun, WriteModeAndOtherEditionsEndWithOneAndSayNothing) {
    sim::HostState s = preset("default");
    s.controllers.at(0).oemId = 8;
    save(s);
    // OEM id 8 is accepted for reading, so the 1 here comes from the write mode and not from the
    // edition.
    auto write = tool({"-AdpSettings", "-Write", "-f", "out.txt", "-a0"});
    EXPECT_EQ(write.out, kClearLine + exitLine(1));
    EXPECT_EQ(write.status, 1);
    EXPECT_FALSE(vxtest::fileExists("out.txt"));

    s.controllers.at(0).oemId = 0;
    save(s);
    vxtest::writeFile("mfc.txt", "BACKGROUNDRATE=50\n");
    auto other = tool({"-AdpSettings", "-Read", "-f", "mfc.txt", "-a0"});
    EXPECT_EQ(other.out, kClearLine + exitLine(1));
    // This relies on the preset's own rate being other than 50.
    EXPECT_NE(load().controllers.at(0).mfgBackgroundRate, 50);
}

TEST_F(AdpSettingsRun, VerificationStopsAtTheFirstAdapterThatDiffers) {
    sim::HostState s = preset("two-controllers");
    // Both controllers hold 4 against the file's 5, so a run that went on would print a second
    // adapter block.
    for (sim::ControllerModel& c : s.controllers) c.mfgFlushTime = 4;
    save(s);
    vxtest::writeFile("verify.txt", "FLUSHTIME=5\n");
    auto r = tool({"-AdpSetVerify", "-f", "verify.txt", "-aALL"});
    EXPECT_EQ(r.out, kClearLine + "Adapter #0\n\n\nDifferences Found:\nflushTime\n" + exitLine(1));
    EXPECT_EQ(r.status, 1);
}

}  // namespace
