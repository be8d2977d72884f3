// The host link speed as runs of the tool on the simulated host: the checks
// against the controller information say nothing and only the result tells
// them apart; a speed the controller takes is answered with the status that
// asks for a reboot, which is the exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

class PciLinkSpeedRun : public vxtest::InProcessToolRunTest {
protected:
    void start(uint8_t speed, uint8_t highest) {
        installPreset("default", [&](sim::ControllerModel& c) {
            c.hostLinkSpeed = speed;
            c.hostLinkSpeedMax = highest;
        });
    }
};

TEST_F(PciLinkSpeedRun, ChecksBeforeTheSetAreSilent) {
    struct Case {
        const char* what;
        uint8_t highest;
        const char* speed;
        uint32_t exitCode;
    } const cases[] = {
        {"the speed in use", 3, "1", 0},
        {"above the highest", 3, "4", 1},
        {"a controller whose speed cannot be set", 0, "2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(1, c.highest);
        auto r = run({"-PciSetLinkSpeed", c.speed, "-a0"});
        EXPECT_EQ(r.out, clearLine() + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(sent(kDcmdCtrlSetHostLinkSpeed).empty());
    }
}

TEST_F(PciLinkSpeedRun, AnAcceptedSpeedAsksForTheRebootAndIsUsedAfterIt) {
    start(1, 3);
    auto r = run({"-PciSetLinkSpeed", "2", "-a0"});
    EXPECT_EQ(r.out,
              clearLine() + "Please reboot the system for the changes to take effect\n" + exitLine(0x59));
    EXPECT_EQ(r.exitCode, 0x59u);
    EXPECT_EQ(sent(kDcmdCtrlSetHostLinkSpeed), (std::vector<std::array<uint32_t, 3>>{{2, 0, 0}}));
    EXPECT_EQ(model().hostLinkSpeed, 1) << "until the host restarts";

    std::vector<std::string> notes;
    sim::SimEntityKinds::reboot(host(), notes);
    EXPECT_EQ(model().hostLinkSpeed, 2);
}

TEST_F(PciLinkSpeedRun, ASpeedTheFirmwareRefusesEndsWithItsStatus) {
    start(1, 3);
    auto r = run({"-PciSetLinkSpeed", "0", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "\nFW error description: ", 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 3u);
    EXPECT_TRUE(host().pending.empty());

    auto wide = run({"-PciSetLinkSpeed", "258", "-a0"});
    EXPECT_EQ(wide.out, clearLine() + "Failed to parse command. Use -h option for usage.\n" + exitLine(1))
        << "not cut to speed 2";
    EXPECT_TRUE(sent(kDcmdCtrlSetHostLinkSpeed).empty());
}

}  // namespace
