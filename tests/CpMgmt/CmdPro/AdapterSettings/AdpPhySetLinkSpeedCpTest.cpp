// The PHY link speed as runs of the tool on the simulated host: the speed
// code checked before anything is sent, 12 Gb/s only where the controller
// can do it, and the limit used from the controller's next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr uint8_t kSas6G = 0x10;   // device interface bit 4
constexpr uint8_t kSas12G = 0x20;  // device interface bit 5

// Runs the tool inside the test process, so a test can inspect the commands sent and the pending
// changes directly on the simulated host.
class PhyLinkSpeedRun : public vxtest::InProcessToolRunTest {
protected:
    void start(uint8_t deviceInterface) {
        installPreset("default", [&](sim::ControllerModel& c) {
            c.deviceInterface = deviceInterface;
            // Eight PHYs are numbered 0 to 7, which makes 8 the first number the firmware refuses.
            c.phyCount = 8;
        });
    }
    // Restarts the simulated host, which applies the stored limits, and returns them indexed by
    // PHY. No notes are expected from the restart.
    std::vector<uint32_t> speedsAfterReboot() {
        std::vector<std::string> notes;
        sim::SimEntityKinds::reboot(host(), notes);
        EXPECT_TRUE(notes.empty());
        return model().phyLinkSpeeds;
    }
};

TEST_F(PhyLinkSpeedRun, AcceptedSpeedsAreSentForThePhyAndUsedAfterTheReboot) {
    // The speeds are listed by PHY number with 0 for those before the one set, so speed 4 on PHY 2
    // gives {0, 0, 4}. Speed 0 on PHY 0 leaves the list empty.
    struct Case {
        const char* phy;
        const char* speed;
        uint8_t deviceInterface;
        std::vector<uint32_t> speeds;  // after the reboot
    } const cases[] = {
        {"-Phy2", "4", kSas6G, {0, 0, 4}},
        {"-phy0", "0", kSas6G, {}},
        {"-Phy1", "8", kSas6G | kSas12G, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phy) + " " + c.speed);
        start(c.deviceInterface);
        auto r = run({"-PhySetLinkSpeed", c.phy, c.speed, "-a0"});
        EXPECT_EQ(r.out, clearLine() + exitLine(0));
        // Both spellings, -Phy and -phy, are four characters long, so the number starts at index
        // 4.
        const uint32_t phy = static_cast<uint32_t>(std::stoul(std::string(c.phy).substr(4)));
        const uint32_t speed = static_cast<uint32_t>(std::stoul(c.speed));
        ASSERT_EQ(sent(kDcmdPhySetLinkSpeed).size(), 1u);
        // The PHY is in the low byte and the speed in the next one: PHY 2 with speed 4 is 2 | 4 <<
        // 8 = 1026.
        EXPECT_EQ(sent(kDcmdPhySetLinkSpeed)[0], (std::array<uint32_t, 3>{phy | speed << 8, 0, 0}));
        EXPECT_TRUE(model().phyLinkSpeeds.empty()) << "until the controller starts again";
        EXPECT_EQ(speedsAfterReboot(), c.speeds);
    }
}

TEST_F(PhyLinkSpeedRun, RefusedSpeedsSendNothing) {
    start(kSas6G);
    auto unknown = run({"-PhySetLinkSpeed", "-Phy0", "3", "-a0"});
    EXPECT_EQ(unknown.out,
              clearLine() + "Phy-Link-Speed can have only 5 values(0,1,2,4 and 8).\n" + exitLine(1));
    EXPECT_TRUE(sent(kDcmdPhySetLinkSpeed).empty());

    // 8 is a valid code, but start gave the controller only the 6 Gb/s bit, so a different message
    // is expected than for the unknown code 3.
    auto fast = run({"-PhySetLinkSpeed", "-Phy0", "8", "-a0"});
    EXPECT_EQ(fast.out,
              clearLine() + " Requested Phy-Link-Speed is not supported on this controller\n" + exitLine(1));
    EXPECT_TRUE(sent(kDcmdPhySetLinkSpeed).empty());
}

TEST_F(PhyLinkSpeedRun, NumbersWiderThanAByteAreRefusedNotCut) {
    start(kSas6G);
    // Cut to one byte, 256 would become PHY 0 and 260 would become speed 4, both acceptable
    // requests for the wrong thing.
    for (auto [phy, speed] : {std::pair{"-Phy256", "4"}, std::pair{"-Phy0", "260"}}) {
        SCOPED_TRACE(std::string(phy) + " " + speed);
        auto r = run({"-PhySetLinkSpeed", phy, speed, "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Failed to parse command. Use -h option for usage.\n" + exitLine(1));
        EXPECT_TRUE(sent(kDcmdPhySetLinkSpeed).empty());
    }
}

TEST_F(PhyLinkSpeedRun, FirmwareRefusalsAndFailedReadsGiveTheirStatus) {
    start(kSas6G);
    auto noPhy = run({"-PhySetLinkSpeed", "-Phy8", "1", "-a0"});
    EXPECT_EQ(noPhy.out.rfind(
                  clearLine() + "Failed to Get Phy Information on Adapter 0\n\nFW error description: ", 0),
              0u)
        << noPhy.out;
    EXPECT_EQ(noPhy.exitCode, 3u);
    // The refused PHY must leave no limit waiting for the next restart.
    EXPECT_TRUE(host().pending.empty());

    // The run reads the controller information in its prelude, and the
    // command uses that reply: the failure ends the run there.
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdCtrlGetInfo;
    f.status = 0x03;
    // The fault stays in force for every later read, so a repeated request for the information
    // cannot succeed.
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    auto info = run({"-PhySetLinkSpeed", "-Phy0", "1", "-a0"});
    EXPECT_EQ(info.out.rfind(clearLine() + "\nFW error description: ", 0), 0u) << info.out;
    EXPECT_EQ(info.exitCode, 3u);
    EXPECT_TRUE(sent(kDcmdPhySetLinkSpeed).empty());
}

TEST_F(PhyLinkSpeedRun, EveryControllerGetsThePhyAndSpeedGiven) {
    installPreset("two-controllers");
    // The PHY count is set on both controllers so that PHY 3 exists on each.
    for (sim::ControllerModel& c : host().controllers) c.phyCount = 8;
    auto r = run({"-PhySetLinkSpeed", "-Phy3", "1", "-aALL"});
    EXPECT_EQ(r.out, clearLine() + exitLine(0));
    // One identical command per controller: 3 | 1 << 8 = 259, sent twice.
    EXPECT_EQ(sent(kDcmdPhySetLinkSpeed), (std::vector<std::array<uint32_t, 3>>(2, {3 | 1 << 8, 0, 0})));
}

}  // namespace
