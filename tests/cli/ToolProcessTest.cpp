/*
 * Runs the command tool with chosen argument lists and compares its standard output, error text
 * and exit status with exact strings. Expected outputs are assembled from shared pieces: a refusal
 * or blanking line, followed by the exit code trailer. The fixture's temporary directory holds the
 * log, so a test can also tell whether the console copy reached disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

// The carriage return moves to column zero, so the 37 spaces overwrite what stood on the line
// before the newline ends it.
const std::string kToolBlankLine = "\r" + std::string(37, ' ') + "\n";
const std::string kExit1 = "\nExit Code: 0x01\n";

// The padding is a fixed 43 spaces after the token, whatever its length, so an empty token still
// gives the full run.
std::string toolInvalidAt(const std::string& token) {
    return "\rInvalid input at or near token " + token + std::string(43, ' ') + "\n";
}

class ToolProcess : public vxtest::TempDirTest {};

TEST_F(ToolProcess, NoArgument) {
    auto r = vxtest::runTool({});
    EXPECT_EQ(r.out, "Fatal error - Command Tool invoked with wrong parameters" + kExit1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    // The log copy is still on at that point.
    EXPECT_EQ(vxtest::readTextFile(dir_.file("TorvaSAS.log")),
              "Fatal error - Command Tool invoked with wrong parameters" + kExit1);
}

TEST_F(ToolProcess, Lines) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        // Refused lines.
        {{"-AdpAllInfo"}, toolInvalidAt("-AdpAllInfo") + kExit1},
        {{"-AdpAllInfo", "-a0", "-a1"}, toolInvalidAt("-a") + kExit1},
        {{"-Foo", ",", "-aALL"}, toolInvalidAt("-Foo") + kExit1},
        {{""}, toolInvalidAt("") + kExit1},
        // The empty rule still scans the rest: its echo follows the message.
        {{"-Silent", "-AdpAllInfo", ",", "-aALL"}, toolInvalidAt("-Silent") + ", " + kExit1},
        {{"-CreateSecurityKey", "-SecurityKey", "Sup3rS3cret"}, toolInvalidAt("********") + kExit1},
        // Accepted lines whose command word has no parser.
        {{"-AdpRaidInfo", "-aALL"}, kToolBlankLine + kExit1},
        {{"-AdpGetVpd", "-a0", "-Silent"}, kToolBlankLine + kExit1},
        // Stray characters are echoed before the blanking line.
        {{"-AdpRaidInfo", "-", ",", "-aALL"}, "- , " + kToolBlankLine + kExit1},
    };
    // Refused and accepted lines alike end with status 1 here; the output text is what tells them
    // apart.
    for (const auto& c : cases) {
        auto r = vxtest::runTool(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
        EXPECT_EQ(r.status, 1) << c.args[0];
    }
    // Nothing reached the console-copy log.
    EXPECT_FALSE(vxtest::fileExists(dir_.file("TorvaSAS.log")));
}

TEST_F(ToolProcess, TooLongWordEndsWithCodeTwo) {
    auto r = vxtest::runTool({std::string(9000, 'A')});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "token too large, exceeds YYLMAX\n");
    EXPECT_EQ(r.status, 2);

    // The oversized token is now a file name after -f, so the length limit must hold there too and
    // not just for a command word.
    auto raw = vxtest::runTool({"-AdpSettings", "-Read", "-f", std::string(8200, 'x'), "-a0"});
    EXPECT_EQ(raw.out, "");
    EXPECT_EQ(raw.err, "token too large, exceeds YYLMAX\n");
    EXPECT_EQ(raw.status, 2);
}

}  // namespace
