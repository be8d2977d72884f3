// The self-diagnostic, the factory defaults and the cache flush as real runs
// of the tool on the simulated host, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"

namespace {

using vxtest::exitLine;
using vxtest::kClearLine;

// Runs the maintenance commands through the whole tool and checks what they print, the status they
// end with and what the controllers hold afterwards. A test stores a host state with save, runs an
// argument list with tool and reads the result back with load. Faults and marker values therefore
// have to be in the state before it is saved. Successful runs are compared as whole output, while
// runs that the firmware refuses are compared by their beginning only, which leaves open what the
// tool prints after the command's own message.
class MaintenanceRun : public vxtest::CommandRun {};

std::string diagRun(int adapter, int seconds) {
    return "Performing Diagnostic on Controller " + std::to_string(adapter) + ".\n It will take " +
           std::to_string(seconds) +
           " seconds to complete. Please wait...\nDiagnostic Completed on Controller " +
           std::to_string(adapter) + ".\n";
}

// The run time the controller is given: 20 s unless the line says, up to 180.
TEST_F(MaintenanceRun, DiagnosticRunsForTheGivenSecondsUpTo180) {
    struct Case {
        std::vector<std::string> args;
        int seconds;
    } const cases[] = {
        {{"-AdpDiag", "-a0"}, 20},
        {{"-AdpDiag", "0", "-a0"}, 0},
        {{"-adpdiag", "180", "-a0"}, 180},
    };
    // The host is saved again for each case, so a deadline left by the 20 second run cannot make
    // the 0 second case fail or a later one pass.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seconds);
        save(preset("default"));
        auto r = tool(k.args);
        EXPECT_EQ(r.out, kClearLine + diagRun(0, k.seconds) + exitLine(0));
        EXPECT_EQ(r.status, 0);
        const int64_t until = load().controllers.at(0).diagnosticUntil;
        // The model keeps an end time in whole seconds, hence the division of the millisecond
        // clock: 180 gives kClockMs / 1000 + 180. A run of 0 seconds leaves 0, not the current
        // time.
        EXPECT_EQ(until, k.seconds == 0 ? 0 : kClockMs / 1000 + k.seconds);
    }
}

TEST_F(MaintenanceRun, DiagnosticOver180SecondsIsNotStarted) {
    save(preset("default"));
    // 181 is the first value past the limit; 180 is still accepted in the test before.
    auto one = tool({"-AdpDiag", "181", "-a0"});
    const std::string refused =
        "Running Diagnostics on Controller 0 for more than 180 Seconds\ncan result in driver disconnect.\n"
        "\nFailed to Start Diagnostic on Controller 0\n";
    EXPECT_EQ(one.out, kClearLine + refused + exitLine(1));
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(load().controllers.at(0).diagnosticUntil, 0) << "nothing is sent";

    // Every adapter: the run stops after the first one's refusal.
    save(preset("two-controllers"));
    // The same text fits 200 seconds because the message quotes the limit, not the requested time.
    auto all = tool({"-AdpDiag", "200", "-aALL"});
    EXPECT_EQ(all.out, kClearLine + refused + exitLine(1));
    for (const sim::ControllerModel& c : load().controllers) EXPECT_EQ(c.diagnosticUntil, 0);
}

TEST_F(MaintenanceRun, DiagnosticRefusedByTheFirmware) {
    sim::HostState s = preset("default");
    failWith(s, kDcmdCtrlRunDiagnostic, 0x0C);
    save(s);
    auto r = tool({"-AdpDiag", "10", "-a0"});
    const std::string shown =
        "Performing Diagnostic on Controller 0.\n It will take 10 seconds to complete. "
        "Please wait...\nError Occured when Performing Diagnostic on Controller 0.\n"
        "Please view event log for details.\n";
    // A search backwards from position 0 can match only at the start, so this is a prefix test;
    // the whole output is shown if it fails.
    EXPECT_EQ(r.out.rfind(kClearLine + shown, 0), 0u) << r.out;
    // The firmware's own status becomes the exit status here, unlike the tool's refusal of a long
    // run, which ends with 1.
    EXPECT_EQ(r.status, 0x0C);
}

TEST_F(MaintenanceRun, FactoryDefaultsOnEveryAdapterWithTheRebootNotice) {
    sim::HostState s = preset("two-controllers");
    // 7 marks a changed setting. The check after the run proves a reset only as long as the
    // default rate is not 7 itself.
    for (sim::ControllerModel& c : s.controllers) c.rebuildRate = 7;
    save(s);
    auto r = tool({"-AdpFacDefSet", "-aALL"});
    const std::string notice = "Please reboot the system for the changes to take effect\n";
    EXPECT_EQ(r.out, kClearLine + "Adapter 0: Factory Default Set Successfully. \n" + notice +
                         "Adapter 1: Factory Default Set Successfully. \n" + notice + exitLine(0));
    EXPECT_EQ(r.status, 0);
    for (const sim::ControllerModel& c : load().controllers) EXPECT_NE(c.rebuildRate, 7);
}

TEST_F(MaintenanceRun, FactoryDefaultsRefusedShowOnlyTheFailure) {
    sim::HostState s = preset("default");
    s.controllers.at(0).rebuildRate = 7;
    failWith(s, kDcmdCtrlRestoreFactoryDefaults, 0x2D);
    save(s);
    auto r = tool({"-AdpFacDefSet", "-a0"});
    EXPECT_EQ(r.out.rfind(kClearLine + "Adapter 0: Factory Default Set FAILED. \n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("reboot"), std::string::npos);
    EXPECT_EQ(r.status, 0x2D);
    // The marker is still there, so the refused command changed nothing.
    EXPECT_EQ(load().controllers.at(0).rebuildRate, 7);
}

TEST_F(MaintenanceRun, CacheFlushAndItsFailure) {
    save(preset("default"));
    auto ok = tool({"-AdpCacheFlush", "-a0"});
    EXPECT_EQ(ok.out, kClearLine + "Cache Flush is successfully done on adapter 0.\n" + exitLine(0));
    EXPECT_EQ(ok.status, 0);

    // The status goes to the last-status word only: the command ends with 1.
    sim::HostState s = preset("default");
    failWith(s, kDcmdCtrlFlushCache, 0x0C);
    save(s);
    auto failed = tool({"-AdpCacheFlush", "-aALL"});
    EXPECT_EQ(failed.out.rfind(kClearLine + "Cache Flush failed on adapter 0.\n", 0), 0u) << failed.out;
    EXPECT_EQ(failed.status, 1);
}

}  // namespace
