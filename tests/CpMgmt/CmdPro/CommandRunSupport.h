// A tool run on a simulated host built in the test process: the state file
// of a preset (pinned clock) with the test's own fields and faults, one run
// of the tool, and the state read back to see what the run changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/model/SimFault.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace vxtest {

// What the tokenizer writes over the echoed line once the command checks out.
inline const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";

inline std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

class CommandRun : public TempDirTest {
protected:
    // 2026-01-01 00:00:00 UTC.
    static constexpr int64_t kClockMs = 1767225600000;

    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }

    sim::HostState preset(const std::string& name) {
        sim::HostState s;
        EXPECT_TRUE(sim::SimPresets::build(name, s));
        s.clockPinned = true;
        s.clockMs = kClockMs;
        return s;
    }
    // A firmware status for every call of `opcode` on controller 0.
    static void failWith(sim::HostState& s, uint32_t opcode, uint8_t status) {
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = opcode;
        f.status = status;
        f.controller = 0;
        f.remaining = sim::Fault::kAlways;
        s.addFault(f);
    }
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
    ProcessResult tool(const std::vector<std::string>& args) { return runTool(args, "", env_); }

    std::map<std::string, std::string> env_;
};

}  // namespace vxtest
