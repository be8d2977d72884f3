// Runs the tool's entry point in this process, on a simulated host built from
// a preset and installed here: the console text as a user sees it, the exit
// code, and the firmware commands the run sent (from the host's trace). A run
// costs no process, and the host's state is at hand between runs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "app/VexaroMain.h"
#include "sim/model/SimFault.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace vxtest {

// The time the runs that wait start at: 2026-01-01 00:00:00 UTC.
constexpr int64_t kPinnedClockMs = 1767225600000;

struct ToolRun {
    std::string out;
    uint32_t exitCode = 0;
};

class InProcessToolRunTest : public TempDirTest {
protected:
    // What the tokenizer writes over the echoed line once the command checks out.
    static std::string clearLine() { return "\r" + std::string(37, ' ') + "\n"; }
    static std::string exitLine(uint32_t code) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
        return buf;
    }

    // Installs `preset`, its first controller changed by `change` when given.
    void installPreset(const char* preset,
                       const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build(preset, s)) << preset;
        if (change) change(s.controllers.at(0));
        sim::SimHost::instance().install(s);
    }
    // Installs `default` on a clock pinned at kPinnedClockMs, its first
    // controller changed by `change` when given, with `keys` scripted and the
    // console fed by them only: the runs that wait or read keys.
    void installPinnedDefault(const std::function<void(sim::ControllerModel&)>& change,
                              const std::vector<sim::ScriptedKey>& keys = {}) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        s.clockPinned = true;
        s.clockMs = kPinnedClockMs;
        for (const sim::ScriptedKey& k : keys) s.addKey(k);
        if (change) change(s.controllers.at(0));
        sim::SimHost::instance().install(s);
        sim::SimClock::instance().pin(kPinnedClockMs);
        sim::SimConsole::instance().setFeedOnly(true);
    }
    sim::HostState& host() { return sim::SimHost::instance().installedState(); }
    sim::ControllerModel& model(size_t index = 0) { return host().controllers.at(index); }

    // The firmware answers `opcode` with `status` once.
    void failOnce(uint32_t opcode, uint8_t status) {
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = opcode;
        f.status = status;
        host().addFault(f);
    }

    // One run of the tool with `words` after the program name, as a new
    // process would make it (on the same host); the trace then holds the
    // commands of this run only. The scanner's echo of what it skips (the
    // comma of a list) goes straight to standard output, not into `out`.
    // `afterReset`, when given, runs once the program state is fresh, before
    // the tool: a hook that a run must start with.
    ToolRun run(std::vector<std::string> words, const std::function<void()>& afterReset = nullptr) {
        resetProgramState();
        if (afterReset) afterReset();
        sim::SimHost::instance().clearTrace();
        std::vector<char*> argv;
        std::string program = "vexaro";
        argv.push_back(program.data());
        for (std::string& w : words) argv.push_back(w.data());
        ConsoleCapture console;
        ToolRun r;
        r.exitCode = vexaroMain(static_cast<int>(argv.size()), argv.data());
        r.out = console.text();
        return r;
    }

    // The controller commands of the last run with `opcode`: their mailbox
    // words, in order.
    std::vector<std::array<uint32_t, 3>> sent(uint32_t opcode) const {
        std::vector<std::array<uint32_t, 3>> out;
        for (const sim::TraceRecord& t : sim::SimHost::instance().trace())
            if (t.opcode == opcode && t.controlCode == 0) out.push_back({t.mbox[0], t.mbox[1], t.mbox[2]});
        return out;
    }
};

}  // namespace vxtest
