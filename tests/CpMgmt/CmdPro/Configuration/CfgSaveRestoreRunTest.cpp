// -CfgSave, -CfgClr and -CfgRestore as three runs of the tool, each a
// process of its own on one state file: the configuration comes back as it
// was. And the command lines the grammar refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "sim/model/SimModel.h"

namespace {

using vxtest::exitLine;
using vxtest::kClearLine;

class CfgSaveRestoreRun : public vxtest::CommandRun {};

// What a configuration is made of, as the user would compare it: the arrays
// and their drives, the virtual drives with their level, place, size, name
// and policies, the spares, and each drive's state.
struct SrConfiguration {
    std::vector<std::vector<uint32_t>> arrays;
    std::vector<std::string> vds;
    std::vector<std::string> spares;
    std::vector<uint8_t> driveStates;
    bool operator==(const SrConfiguration&) const = default;
};

SrConfiguration srConfigurationOf(const sim::ControllerModel& c) {
    SrConfiguration k;
    for (const sim::ArrayModel& a : c.arrays) k.arrays.push_back(a.drives);
    for (const sim::VirtualDriveModel& v : c.virtualDrives) {
        std::string spans;
        for (uint32_t s : v.spans) spans += std::to_string(s) + ",";
        k.vds.push_back(std::to_string(v.target) + " level " + std::to_string(v.level) + " spans " + spans +
                        " blocks " + std::to_string(v.blocks) + " offset " + std::to_string(v.offset) + " " +
                        v.name + " strip " + std::to_string(v.stripKb) + " policies " +
                        std::to_string(v.writePolicy) + std::to_string(v.readPolicy) +
                        std::to_string(v.ioPolicy));
    }
    for (const sim::SpareModel& s : c.spares)
        k.spares.push_back(std::to_string(s.drive) + " type " + std::to_string(s.type));
    for (const sim::DriveModel& d : c.drives) k.driveStates.push_back(d.state);
    std::sort(k.vds.begin(), k.vds.end());
    return k;
}

TEST_F(CfgSaveRestoreRun, SaveClearRestoreGivesTheConfigurationBack) {
    save(preset("default"));
    const SrConfiguration before = srConfigurationOf(load().controllers.at(0));

    auto saved = tool({"-CfgSave", "-f", "saved.cfg", "-a0"});
    EXPECT_EQ(saved.out, kClearLine + "Config data is saved to the file.\n" + exitLine(0));
    EXPECT_EQ(saved.status, 0);

    auto cleared = tool({"-CfgClr", "-a0"});
    EXPECT_EQ(cleared.out, kClearLine + "\nAdapter 0: Configuration is Cleared.\n" + exitLine(0));
    EXPECT_TRUE(load().controllers.at(0).virtualDrives.empty());

    auto restored = tool({"-CfgRestore", "-f", "saved.cfg", "-a0"});
    EXPECT_EQ(restored.out, kClearLine + "Config data is restored to the adapter.\n" + exitLine(0));
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(srConfigurationOf(load().controllers.at(0)), before);

    // Restoring onto the configuration it came from: its drives are taken.
    auto again = tool({"-CfgRestore", "-f", "saved.cfg", "-a0"});
    EXPECT_EQ(again.out, kClearLine + "Failed to restore config data.\n" + exitLine(1));
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(srConfigurationOf(load().controllers.at(0)), before);
}

TEST_F(CfgSaveRestoreRun, GrammarTakesExactlyOneAdapter) {
    save(preset("default"));
    const std::vector<std::vector<std::string>> refused = {
        {"-CfgSave", "-f", "saved.cfg", "-aALL"},      {"-CfgSave", "-f", "saved.cfg", "-a0,1"},
        {"-CfgRestore", "-a0", "-f", "saved.cfg"},     {"-CfgClr", "-a0", "-Force"},
        {"-CfgQuickstackDel", "-L0", "-Force", "-a0"}, {"-CfgFreeSpaceinfo", "-L0", "-a0"},
    };
    for (const auto& line : refused) {
        SCOPED_TRACE(line[0] + " " + line[1] + " " + line.back());
        auto r = tool(line);
        EXPECT_NE(r.out.find("Invalid input at or near token"), std::string::npos) << r.out;
        EXPECT_NE(r.status, 0);
    }
}

}  // namespace
