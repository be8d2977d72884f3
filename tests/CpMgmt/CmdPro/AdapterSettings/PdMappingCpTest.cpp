// Direct drive mapping as runs of the tool on the simulated host: shown from
// the manufacturing defaults, or switched by writing the whole block back
// with one byte changed, on every chosen controller with its own defaults.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

std::string setLines(int adapter) {
    return "Adapter " + std::to_string(adapter) +
           ": Direct Pd Mapping is Set Successfully. \nThis change requires reboot.\n";
}

class PdMappingRun : public vxtest::InProcessToolRunTest {
protected:
    // Every field of a controller by name, but the direct mapping.
    std::string otherFields(size_t index) {
        // show() writes all controllers into one text, so the wanted one has to be cut out line by
        // line.
        std::ostringstream all;
        sim::SimEntityKinds::find("controller")->show(host(), all);
        std::istringstream lines(all.str());
        std::string out, line;
        bool mine = false;
        while (std::getline(lines, line)) {
            // A heading switches the filter on or off until the next heading. The whole line is
            // compared, so index 1 does not also match a heading for controller 10.
            if (line.rfind("controller ", 0) == 0) mine = line == "controller " + std::to_string(index);
            // The mapping line is left out because a switch is meant to change it; with it, the
            // texts before and after a correct run would differ.
            if (mine && line.find("mfg.direct-mapping") == std::string::npos) out += line + "\n";
        }
        return out;
    }
};

TEST_F(PdMappingRun, DisplayShowsAnyNonzeroByteAsEnabled) {
    // -Enbl itself stores 1, so the 2 tells a check for nonzero from a check for exactly 1.
    for (uint8_t value : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(value));
        installPreset("default", [&](sim::ControllerModel& c) { c.mfgDirectMapping = value; });
        auto r = run({"-DirectPdMapping", "-Dsply", "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Adapter 0: Direct Pd Mapping is: " +
                             (value != 0 ? "Enabled" : "Disabled") + " \n" + exitLine(0));
        EXPECT_TRUE(sent(kDcmdCtrlSetMfgDefaults).empty());
    }
}

TEST_F(PdMappingRun, EnableAndDisableChangeOnlyTheirByteOnEveryController) {
    installPreset("two-controllers");
    model(0).mfgDirectMapping = 0;
    // The flush time here and the background rate below differ per controller, so a block written
    // back to the wrong one would show up in otherFields().
    model(0).mfgFlushTime = 9;
    model(1).mfgDirectMapping = 2;
    model(1).mfgBackgroundRate = 55;
    const std::string before0 = otherFields(0), before1 = otherFields(1);

    auto on = run({"-DirectPdMapping", "-Enbl", "-aALL"});
    EXPECT_EQ(on.out, clearLine() + setLines(0) + setLines(1) + exitLine(0));
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults).size(), 2u) << "also where the setting was on already";
    EXPECT_EQ(model(0).mfgDirectMapping, 1);
    // The 2 set above becomes 1: enabling stores 1 over another nonzero value too.
    EXPECT_EQ(model(1).mfgDirectMapping, 1);
    EXPECT_EQ(otherFields(0), before0);
    EXPECT_EQ(otherFields(1), before1);

    // Adapters are numbered in PCI order: adapter 1 is the preset's first
    // controller.
    auto off = run({"-DirectPdMapping", "-Dsbl", "-a1"});
    EXPECT_EQ(off.out, clearLine() + setLines(1) + exitLine(0));
    // -a1 reaches model(0), so its byte goes from 1 to 0 while model(1) keeps the 1 of the run
    // before.
    EXPECT_EQ(model(0).mfgDirectMapping, 0);
    EXPECT_EQ(model(1).mfgDirectMapping, 1);
    EXPECT_EQ(otherFields(0), before0);
}

TEST_F(PdMappingRun, AFailedReadWritesNothingAndAFailedWriteIsReported) {
    installPreset("default");
    failOnce(kDcmdCtrlGetMfgDefaults, 0x03);
    auto read = run({"-DirectPdMapping", "-Enbl", "-a0"});
    EXPECT_EQ(read.out, clearLine() + "Failed to get data on Adapter 0\n" + exitLine(1));
    EXPECT_TRUE(sent(kDcmdCtrlSetMfgDefaults).empty());

    // The read fault was used up by the first run, so this run reads the block and gets as far as
    // the write.
    failOnce(kDcmdCtrlSetMfgDefaults, 0x03);
    auto write = run({"-DirectPdMapping", "-Enbl", "-a0"});
    EXPECT_EQ(write.out, clearLine() + "Failed to Set data on Adapter 0\n" + exitLine(1));
    EXPECT_EQ(write.exitCode, 1u);
    EXPECT_EQ(model().mfgDirectMapping, 0);
}

TEST_F(PdMappingRun, TheOptionWordStandsBeforeTheAdapter) {
    installPreset("default");
    auto r = run({"-DirectPdMapping", "-a0", "-Enbl"});
    EXPECT_NE(r.out.find("Invalid input at or near token"), std::string::npos) << r.out;
    EXPECT_NE(r.exitCode, 0u);
    // The command line is refused before the controller is asked for its defaults.
    EXPECT_TRUE(sent(kDcmdCtrlGetMfgDefaults).empty());
}

}  // namespace
