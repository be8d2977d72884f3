// -CfgAllFreeDrv and -CfgEachDskRaid0 as separate runs of the tool on a state
// file: the drives one run configures are no longer free for the next.
#include <gtest/gtest.h>

#include "CpMgmt/CmdPro/CommandRunSupport.h"

namespace {

class CfgAutoRun : public vxtest::CommandRun {};

// What a run says when the only drive left unconfigured is the spare in slot 7.
const std::string kNothingConfigurable = "Adapter #0: Failed to Perform configuration Operation.\n";

// On `default` the SSDs in slots 5 and 6 are the free drives (6 made SAS
// here, so that the two may share a virtual drive).
TEST_F(CfgAutoRun, AllFreeDrivesThenNoneLeft) {
    sim::HostState s = preset("default");
    s.controllers.at(0).drives.at(6).interface = static_cast<uint8_t>(sim::DriveInterface::Sas);
    save(s);

    auto first = tool({"-CfgAllFreeDrv", "-r1", "-a0"});
    EXPECT_EQ(first.out, vxtest::kClearLine +
                             "Adapter 0: Created VD 2\n\nAdapter 0: Configured the Adapter!!\n" +
                             vxtest::exitLine(0));
    EXPECT_EQ(first.status, 0);
    const sim::ControllerModel after = load().controllers.at(0);
    ASSERT_EQ(after.virtualDrives.size(), 3u);
    EXPECT_EQ(after.virtualDrives.back().level, static_cast<uint8_t>(sim::RaidLevel::Raid1));

    auto second = tool({"-CfgAllFreeDrv", "-r1", "-a0"});
    EXPECT_EQ(second.out, vxtest::kClearLine +
                              "\nNo Configurable Disk Available for Configuraiton on Adapter 0.\n" +
                              vxtest::exitLine(12));
    auto third = tool({"-CfgEachDskRaid0", "-aALL"});
    EXPECT_EQ(third.out, vxtest::kClearLine + kNothingConfigurable + vxtest::exitLine(11));
    EXPECT_EQ(load().controllers.at(0).virtualDrives.size(), 3u);
}

TEST_F(CfgAutoRun, EachDriveThenNoneLeft) {
    save(preset("default"));
    auto first = tool({"-CfgEachDskRaid0", "-aALL"});
    EXPECT_EQ(first.out, vxtest::kClearLine + "Adapter 0: Created VD 2\n" +
                             "Configured physical device at Encl-252:Slot-5.\n" +
                             "Adapter 0: Created VD 3\n" +
                             "Configured physical device at Encl-252:Slot-6.\n" +
                             "\n2 physical devices are Configured on adapter 0.\n" + vxtest::exitLine(0));
    EXPECT_EQ(load().controllers.at(0).virtualDrives.size(), 4u);

    auto second = tool({"-CfgEachDskRaid0", "-aALL"});
    EXPECT_EQ(second.out, vxtest::kClearLine + kNothingConfigurable + vxtest::exitLine(11));
    EXPECT_EQ(second.status, 11);
}

}  // namespace
