// -CfgLdAdd as separate runs of the tool on a state file: what one run
// creates, the next one reads back from the file and builds on.
#include <gtest/gtest.h>

#include "CpMgmt/CmdPro/CommandRunSupport.h"

namespace {

class LdAddRun : public vxtest::CommandRun {};

TEST_F(LdAddRun, TheNextRunSeesTheNewDrives) {
    sim::HostState s = preset("default");
    sim::ControllerModel& c = s.controllers.at(0);
    c.virtualDrives.clear();
    c.arrays.clear();
    c.spares.clear();
    for (sim::DriveModel& d : c.drives) d.state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
    save(s);

    auto first = tool({"-CfgLdAdd", "-r1[252:0,252:1]", "-sz100GB", "-a0"});
    EXPECT_EQ(first.out, vxtest::kClearLine +
                             "Adapter 0: Created VD 0\n\nAdapter 0: Configured the Adapter!!\n" +
                             vxtest::exitLine(0));
    EXPECT_EQ(first.status, 0);
    ASSERT_EQ(load().controllers.at(0).virtualDrives.size(), 1u);

    auto second = tool({"-CfgLdAdd", "-r1[252:0,252:1]", "-sz50GB", "-a0"});
    EXPECT_EQ(second.out, vxtest::kClearLine +
                              "Adapter 0: Created VD 1\n\nAdapter 0: Configured the Adapter!!\n" +
                              vxtest::exitLine(0));
    const sim::ControllerModel after = load().controllers.at(0);
    ASSERT_EQ(after.virtualDrives.size(), 2u);
    EXPECT_EQ(after.virtualDrives[0].spans, after.virtualDrives[1].spans);
    EXPECT_EQ(after.arrays.size(), 1u);
}

}  // namespace
