// A report reads each thing once: no controller command goes out twice with
// the same opcode, mailbox and data length in one run, on a small host and
// on a large one, for one adapter and for all of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sim/SimTraceFile.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

class FrameCountRun : public vxtest::InProcessToolRunTest {
protected:
    // The trace file, not the in-memory trace: a report on the large host
    // sends more commands than that keeps.
    void SetUp() override { ::setenv(sim::SimTraceFile::kTraceEnv, trace_.c_str(), 1); }
    void TearDown() override { ::unsetenv(sim::SimTraceFile::kTraceEnv); }

    // The controller commands of the trace sent more than once, each with
    // its count; the status a command got back is no part of what was sent.
    std::map<std::string, int> repeats() const {
        std::map<std::string, int> count;
        std::ifstream in(trace_);
        for (std::string line; std::getline(in, line);) {
            if (line.find(" dcmd ") == std::string::npos) continue;
            ++count[line.substr(0, line.find(" status="))];
        }
        EXPECT_FALSE(count.empty()) << "the run was traced";
        std::map<std::string, int> out;
        for (const auto& [command, n] : count)
            if (n > 1) out[command] = n;
        return out;
    }
    void forgetTraceFile() const { std::ofstream(trace_, std::ios::trunc); }

    std::string trace_ = dir_.file("run.trace");
};

TEST_F(FrameCountRun, AReportSendsNoControllerCommandTwice) {
    const std::vector<std::string> reports[] = {
        {"-PDList"},     {"-PDInfo", "-PhysDrv[252:0]"},
        {"-CfgDsply"},   {"-LDInfo", "-Lall"},
        {"-AdpAllInfo"}, {"-ShowSummary"},
        {"-AdpAlILog"},
    };
    const std::vector<std::string> adapters[] = {{"-a0"}, {"-aALL"}};
    for (const char* preset : {"default", "large"}) {
        installPreset(preset);
        for (const auto& adapter : adapters) {
            for (std::vector<std::string> words : reports) {
                words.insert(words.end(), adapter.begin(), adapter.end());
                SCOPED_TRACE(std::string(preset) + " " + words[0] + " " + words.back());
                forgetTraceFile();
                const vxtest::ToolRun r = run(words);
                EXPECT_EQ(r.exitCode, 0u) << r.out;
                EXPECT_EQ(repeats(), (std::map<std::string, int>{}));
            }
        }
    }
}

}  // namespace
