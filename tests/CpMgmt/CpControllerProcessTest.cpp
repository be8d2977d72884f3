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
    EXPECT_EQ(vxtest::readFile("TorvaSAS.log"), countText(0) + countText(1) + countText(2) + countText(1));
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
            EXPECT_EQ(vxtest::readFile(c.logFile), countText(1)) << what;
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
