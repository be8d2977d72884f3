// The request trace outside the process: real runs of the tool append one
// line per firmware command to the trace file, and `vxsim trace` turns the
// file beside the state file on and off, shows it and empties it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "support/TestSupport.h"

namespace {

// A final line break adds no empty entry, and an empty text gives an empty list, so the size is
// the number of trace lines.
std::vector<std::string> traceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts lines that contain the text, so a line with several matches still counts once.
size_t countLines(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// The blanks at both ends make it match whole words. The result is 24 characters for any opcode,
// which fits the buffer with its terminator.
std::string opcodeWord(uint32_t opcode) {
    char text[32];
    std::snprintf(text, sizeof text, " dcmd opcode=0x%08X ", opcode);
    return text;
}

class VxSimTrace : public vxtest::TempDirTest {
protected:
    // Both variables start empty, so no trace file is named; a test that wants its own sets
    // VXSIM_TRACE before the first run.
    std::map<std::string, std::string> env_ = {{"VXSIM_STATE", ""}, {"VXSIM_TRACE", ""}};
};

TEST_F(VxSimTrace, RunsAppendOneLinePerFirmwareCommandToTheNamedFile) {
    env_["VXSIM_TRACE"] = dir_.file("run.trace");
    // Counting the controllers enumerates devices and sends no firmware command.
    auto count = vxtest::runTool({"-AdpCount"}, "", env_);
    // A status of 1 is what this command is expected to return on the default host, not a failure.
    ASSERT_EQ(count.status, 1) << count.err;
    // The file appears with the first traced command, so a run that sends none does not leave an
    // empty one.
    EXPECT_FALSE(vxtest::fileExists(dir_.file("run.trace")));

    auto info = vxtest::runTool({"-AdpAllInfo", "-a0"}, "", env_);
    ASSERT_EQ(info.status, 0) << info.err;
    const auto lines = traceLines(vxtest::readFile(dir_.file("run.trace")));
    ASSERT_FALSE(lines.empty());
    // The default host has a single controller, so every line must start with c0.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("c0 ", 0), 0u) << line;
    // The controller information, whole and answered: a line written by hand.
    EXPECT_GE(countLines(lines,
                         "c0 dcmd opcode=0x01010000 mbox=0x00000000,0x00000000,0x00000000 "
                         "length=2048 status=0x00"),
              1u);
    for (uint32_t opcode : {kDcmdCtrlGetInfo, kDcmdCtrlGetMfgDefaults})
        EXPECT_GE(countLines(lines, opcodeWord(opcode)), 1u) << opcodeWord(opcode);
}

// The injected status 3 must appear in the trace line in place of 0x00, with the other fields
// unchanged.
TEST_F(VxSimTrace, FailedCommandsShowTheirStatus) {
    env_["VXSIM_TRACE"] = dir_.file("run.trace");
    // With count=always a repeated request fails too, so the result does not depend on how often
    // the tool asks.
    ASSERT_EQ(
        vxtest::runSim({"fault", "add", "status", "opcode=0x01010000", "status=3", "count=always"}, env_)
            .status,
        0);
    // The exit status is ignored on purpose: the trace is what counts here, not how the tool
    // reacts to the failure.
    vxtest::runTool({"-v"}, "", env_);
    const auto lines = traceLines(vxtest::readFile(dir_.file("run.trace")));
    EXPECT_GE(
        countLines(lines, "opcode=0x01010000 mbox=0x00000000,0x00000000,0x00000000 length=2048 status=0x03"),
        1u);
}

// The steps build on each other: the trace is missing, then on, filled, cleared, filled again and
// finally off.
TEST_F(VxSimTrace, ToolTurnsTheFileBesideTheStateOnAndOffShowsAndClearsIt) {
    auto show = vxtest::runSim({"trace", "show"}, env_);
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("no trace file"), std::string::npos) << show.err;

    auto on = vxtest::runSim({"trace", "on"}, env_);
    ASSERT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(on.out, "vxsim: tracing to vxsim.state.trace\n");
    vxtest::runTool({"-AdpAllInfo", "-a0"}, "", env_);
    show = vxtest::runSim({"trace", "show"}, env_);
    EXPECT_EQ(show.status, 0);
    // Show prints the file as it is, without a heading or reformatting.
    EXPECT_EQ(show.out, vxtest::readFile(dir_.file("vxsim.state.trace")));
    EXPECT_GE(countLines(traceLines(show.out), opcodeWord(kDcmdCtrlGetInfo)), 1u);

    EXPECT_EQ(vxtest::runSim({"trace", "clear"}, env_).status, 0);
    EXPECT_EQ(vxtest::runSim({"trace", "show"}, env_).out, "");
    vxtest::runTool({"-v"}, "", env_);
    // After the clear the file holds the lines of this one run, which proves that tracing stayed
    // on and clear only emptied the file.
    const size_t oneRun = traceLines(vxtest::runSim({"trace", "show"}, env_).out).size();
    EXPECT_GT(oneRun, 0u);

    auto off = vxtest::runSim({"trace", "off"}, env_);
    EXPECT_EQ(off.out, "vxsim: tracing off\n");
    // Turning the trace off deletes the file, and the run that follows must not bring it back.
    EXPECT_FALSE(vxtest::fileExists(dir_.file("vxsim.state.trace")));
    vxtest::runTool({"-v"}, "", env_);
    EXPECT_FALSE(vxtest::fileExists(dir_.file("vxsim.state.trace")));

    EXPECT_EQ(vxtest::runSim({"trace", "sideways"}, env_).status, 1);
}

}  // namespace
