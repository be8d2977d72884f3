// The controller count as a real run of the tool on the simulated host, with
// the global options, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// What the tokenizer writes over the echoed line once the command checks out.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";

std::string countText(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\nController Count: %d.\n\nExit Code: 0x%.2x\n", n, n);
    return buf;
}

class AdpCountRun : public vxtest::TempDirTest {
protected:
    // The state file made from a preset; every run of the test uses it.
    void usePreset(const std::string& preset) {
        env_["VXSIM_STATE"] = dir_.file("host.state");
        auto r = vxtest::runSim({"init", preset}, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args, const std::string& keys = "") {
        return vxtest::runTool(args, keys, env_);
    }
    std::map<std::string, std::string> env_;
};

TEST_F(AdpCountRun, CountsTheControllersOfEachPreset) {
    for (auto [preset, n] : std::vector<std::pair<std::string, int>>{
             {"none", 0}, {"default", 1}, {"two-controllers", 2}, {"library", 1}}) {
        usePreset(preset);
        auto r = tool({"-AdpCount"});
        EXPECT_EQ(r.out, kClearLine + countText(n)) << preset;
        EXPECT_EQ(r.status, n) << preset;
        EXPECT_EQ(r.err, "") << preset;
    }
    // The console-copy log gets every printed text but the tokenizer's line.
    EXPECT_EQ(vxtest::readTextFile("TorvaSAS.log"),
              countText(0) + countText(1) + countText(2) + countText(1));
}

TEST_F(AdpCountRun, GlobalOptions) {
    usePreset("default");
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string logFile;  // where the console copy goes; empty: nowhere
    };
    const std::string press = "Press any key to continue\n";
    const Case cases[] = {
        {{"-AdpCount", "-Silent"}, kClearLine, "TorvaSAS.log"},
        {{"-AdpCount", "-NoLog"}, kClearLine + countText(1), ""},
        {{"-AdpCount", "-AppLogFile", "app.txt"}, kClearLine + countText(1), "app.txt"},
        {{"-AdpCount", "-LogFile", "copy.txt"}, kClearLine + countText(1), "copy.txt"},
        {{"-AdpCount", "-Silent", "-AppLogFile", "a.txt", "-LogFile", "b.txt"}, kClearLine, "b.txt"},
        {{"-AdpCount", "-Page", "1"},
         kClearLine + "\n" + press + "Controller Count: 1.\n" + press + "\n" + press + "Exit Code: 0x01\n" +
             press,
         "TorvaSAS.log"},
        {{"-AdpCount", "-Page"}, kClearLine + countText(1), "TorvaSAS.log"},
    };
    for (const Case& c : cases) {
        vxtest::ScopedTempDir here;  // a fresh directory for the logs
        auto r = tool(c.args, "abcd");
        const std::string what = c.args.back();
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.status, 1) << what;
        for (const char* f : {"TorvaSAS.log", "app.txt", "copy.txt", "a.txt", "b.txt"})
            EXPECT_EQ(vxtest::fileExists(f), c.logFile == f) << what << " " << f;
        if (!c.logFile.empty()) {
            EXPECT_EQ(vxtest::readTextFile(c.logFile), countText(1)) << what;
        }
    }
}

TEST_F(AdpCountRun, FailingAdapterClassSetEndsTheRunAtOnce) {
    usePreset("default");
    auto f = vxtest::runSim({"fault", "add", "classset", "error=87"}, env_);
    ASSERT_EQ(f.status, 0) << f.err;
    auto r = tool({"-AdpCount"});
    EXPECT_EQ(r.out, kClearLine + "SetupDiGetClassDevs failed with error: 87\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(vxtest::fileExists("TorvaSAS.log"));
}

}  // namespace

namespace {

const std::string kStandardBanner = "\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n";
const std::string kOem8Banner =
    "\n\tCalder(R) RAID Command Line Utilities Version 2\n\t\tVer 8.07.12 Oct 03, 2013\n\n";

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every command on a controller first reads the controller through its RAID
// model: the edition it reports and whether firmware and program suit each
// other.
class PreludeRun : public AdpCountRun {
protected:
    void vxsim(const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

TEST_F(PreludeRun, VersionAndHelpOnEachEdition) {
    usePreset("default");
    for (int oem : {1, 2, 8}) {
        vxsim({"set", "controller", "0", "oem.id=" + std::to_string(oem)});
        const std::string banner = oem == 8 ? kOem8Banner : kStandardBanner;
        auto v = tool({"-v"});
        EXPECT_EQ(v.status, 0) << oem;
        EXPECT_EQ(occurrences(v.out, banner), 1u) << oem << v.out;
        EXPECT_NE(v.out.find("\nExit Code: 0x00\n"), std::string::npos) << oem;

        // The DeleteSecurityKey help exists on OEM 2 controllers only.
        auto h = tool({"-h", "DeleteSecurityKey"});
        EXPECT_EQ(occurrences(h.out, banner), 1u) << oem;
        if (oem == 2) {
            EXPECT_EQ(h.status, 0);
            EXPECT_NE(h.out.find("TorvaCli -DeleteSecurityKey | [-Force] -aN"), std::string::npos) << h.out;
        } else {
            EXPECT_EQ(h.status, 1) << oem;
            EXPECT_NE(h.out.find("DELETESECURITYKEY\nUse -help to know command name\n"), std::string::npos)
                << h.out;
        }
    }
}

TEST_F(PreludeRun, OneBannerPerControllerWithItsOwnEdition) {
    // Adapter 0 is the controller on the lower PCI bus: controller 1 here.
    usePreset("two-controllers");
    vxsim({"set", "controller", "0", "oem.id=8"});
    vxsim({"set", "controller", "1", "oem.id=1"});
    auto both = tool({"-v", "-a0,1"});
    EXPECT_EQ(both.status, 0);
    const size_t standard = both.out.find(kStandardBanner);
    const size_t oem8 = both.out.find(kOem8Banner);
    ASSERT_NE(standard, std::string::npos) << both.out;
    ASSERT_NE(oem8, std::string::npos) << both.out;
    EXPECT_LT(standard, oem8);
    EXPECT_EQ(occurrences(both.out, "Ver 8.07.12"), 2u);

    // The version of all adapters is the version of the first.
    auto all = tool({"-v", "-aALL"});
    EXPECT_EQ(occurrences(all.out, "Ver 8.07.12"), 1u) << all.out;
    EXPECT_NE(all.out.find(kStandardBanner), std::string::npos);
}

TEST_F(PreludeRun, FirmwareThatNeedsANewerProgramStopsTheCommand) {
    usePreset("default");
    vxsim({"set", "controller", "0", "compat.forward=1"});
    auto r = tool({"-v"});
    EXPECT_EQ(r.out, kClearLine +
                         "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:1\n"
                         "Application Forward Compatibility Version:0\n\nExit Code: 0x01\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(PreludeRun, UnreadableControllerEndsWithTheFirmwareErrorOfItsEdition) {
    usePreset("default");
    vxsim({"fault", "add", "status", "opcode=0x01010000", "status=3", "count=always"});
    for (auto [oem, text] : std::vector<std::pair<int, std::string>>{
             {1, "\n The requested command has invalid arguments.  \n"},
             {2, "\n  The requested command has invalid arguments.  \n"}}) {
        vxsim({"set", "controller", "0", "oem.id=" + std::to_string(oem)});
        auto r = tool({"-v"});
        EXPECT_EQ(r.out, kClearLine + "\nFW error description: " + text + "\nExit Code: 0x03\n") << oem;
        EXPECT_EQ(r.status, 3) << oem;
    }
}

TEST_F(PreludeRun, UnreadableListsDuringTheRefreshDoNotStopTheCommand) {
    usePreset("default");
    // The drive list, the drive query list and the configuration: what
    // cannot be read stays empty, and the command runs.
    for (const char* opcode : {"0x02010000", "0x02010100", "0x04010000"}) {
        vxsim({"fault", "clear", "all"});
        vxsim({"fault", "add", "status", std::string("opcode=") + opcode, "status=3", "count=always"});
        auto r = tool({"-v"});
        EXPECT_EQ(r.status, 0) << opcode;
        EXPECT_EQ(occurrences(r.out, kStandardBanner), 1u) << opcode;
        EXPECT_NE(r.out.find("\nExit Code: 0x00\n"), std::string::npos) << opcode << r.out;
    }
}

}  // namespace
