// The virtual-drive commands that walk the refreshed list of virtual drives:
// when the refresh could not read the configuration they have no list, and
// each says so ("Failed to get VD object") instead of ending without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

class VdListRefreshTest : public vxtest::InProcessToolRunTest {};

TEST_F(VdListRefreshTest, ACommandWithoutItsListSaysSo) {
    const std::vector<std::vector<std::string>> lines = {
        {"-LDBBMClr", "-L1", "-a0"},
        {"-LDSetPowerPolicy", "-None", "-L1", "-a0"},
        {"-LDCC", "-Start", "-Force", "-L1", "-a0"},
        {"-LDCC", "-ShowProg", "-L1", "-a0"},
        {"-getLdExpansionInfo", "-Lall", "-a0"},
    };
    for (const std::vector<std::string>& words : lines) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        installPreset("default", [](sim::ControllerModel& c) { c.virtualDrives.at(1).badBlocks = 3; });
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = kDcmdCfgRead;
        f.status = 3;
        f.remaining = sim::Fault::kAlways;
        host().addFault(f);
        auto r = run(words);
        EXPECT_EQ(r.out, clearLine() + "Failed to get VD object\n" + exitLine(1));
        EXPECT_EQ(r.exitCode, 1u);
    }
}

}  // namespace
