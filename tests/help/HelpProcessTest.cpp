// The help and version commands as real runs of the tool on a simulated host
// without controllers, byte for byte, with their exit codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "help/HelpTestSupport.h"
#include "support/TestSupport.h"

namespace {

// A carriage return, 37 blanks and a newline. The tool writes this before the banner, and it
// remains even when -Silent suppresses the rest.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";
const std::string kBanner =
    "\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n"
    "    (c) Copyright 2013. All rights reserved.\n\n";

// Two hex digits at least, so code 0 gives "0x00" and code 1 gives "0x01".
std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

// Runs the tool as a separate process. The same env_ goes to the simulator and to the tool, so
// both work on one state file in the test's directory.
class HelpRun : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        env_["VXSIM_STATE"] = dir_.file("host.state");
        // The host state has to be set up before any run of the tool; if this fails, the assertion
        // below keeps the test body from running.
        auto r = vxtest::runSim({"init", "none"}, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

}  // namespace

// A rejected word ends the process with status 1, whereas the processor's own result inside the
// process is 0xFFFFFFFF.
TEST_F(HelpRun, PrintsTheBannerAndTheTextWithItsExitCode) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
        int status;
    } cases[] = {
        {{"-v"}, "", 0},
        {{"-h"}, helptest::readGolden("full_usage_oem1.txt"), 0},
        {{"-h", "-PDInfo"}, helptest::readGolden("physical/PDINFO.txt"), 0},
        {{"?", "adpcount"}, helptest::readGolden("controller/ADPCOUNT.txt"), 0},
        {{"-h", "--pdinfo"},
         "Invalid input at or near token     -PDINFO\nUse -help to know command name\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto r = tool(c.args);
        EXPECT_EQ(r.out, kClearLine + kBanner + c.text + exitLine(c.status));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(HelpRun, PagesTheWholeTextAndCopiesItToTheLog) {
    const std::string plain = kBanner + helptest::readGolden("full_usage_oem1.txt");
    std::string paged;
    // Counting starts with the banner. The newline of kClearLine is not among the 24 lines of the
    // first page.
    size_t lines = 0;
    for (char ch : plain) {
        paged += ch;
        if (ch == '\n' && ++lines % 24 == 0) paged += "Press any key to continue\n";
    }
    const auto r = tool({"-h", "-page", "24"});
    EXPECT_EQ(r.status, 0);
    // Only the beginning is compared, because the exit code line still follows the text.
    EXPECT_EQ(r.out.substr(0, kClearLine.size() + paged.size()), kClearLine + paged);
    // The log starts straight with the banner: it has neither the cleared line nor the paging
    // prompts.
    EXPECT_EQ(vxtest::readTextFile("TorvaSAS.log").substr(0, plain.size()), plain);

    const auto silent = tool({"-h", "pdinfo", "-Silent"});
    EXPECT_EQ(silent.status, 0);
    // Not even the exit code line is printed in silent mode.
    EXPECT_EQ(silent.out, kClearLine);
}
