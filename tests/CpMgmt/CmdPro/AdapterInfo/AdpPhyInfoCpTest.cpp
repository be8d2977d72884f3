// The PHY information and the PHY error counters as runs of the tool on the
// simulated host: the device each PHY sees, the PHY numbers refused, and the
// counter listing that a disabled PHY ends.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyInfoCp.h"
#include "ctrl/CbxOpcodes.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

class PhyInfoRun : public vxtest::InProcessToolRunTest {
protected:
    // The default host: connector 0 leads to enclosure 252, whose expander
    // sits on PHYs 0 to 3.
    void SetUp() override {
        InProcessToolRunTest::SetUp();
        installPreset("default", [](sim::ControllerModel& c) {
            // Eight PHYs share a list of only three link speeds. PHY 1 takes code 3, printed as
            // Not In Range, and PHY 2 takes code 4, printed as 6.0Gb/s. PHYs 5 and 7 lie past the
            // end of the list and are expected to print No limit.
            c.phyCount = 8;
            c.phyLinkSpeeds = {0, 3, 4};
        });
    }
    // The speed texts passed in end with a blank of their own and the format adds another, so the
    // expected line ends in two blanks.
    static std::string phyLines(int phy, const char* address, int identifier, const char* type,
                                const char* speed) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "    Phy %d Information:\n    SAS Address   : 0x%s\n    Phy Identifier: %d\n"
                      "    Device Type   : %s\n    Link Speed is : %s \n",
                      phy, address, identifier, type, speed);
        return text;
    }
};

TEST_F(PhyInfoRun, EachPhyShowsTheDeviceAttachedToIt) {
    model().drives[7].enclosure = 0xFFFF;  // cabled straight to PHY 7
    model().drives[7].slot = 7;
    model().drives[7].sasAddress = 0x5000C50012345678;
    // PHYs 1 and 2 lead to the same expander, so the address repeats and only the identifier
    // follows the PHY number. PHY 5 has nothing attached and shows a zero address, identifier 0
    // and an empty type.
    struct Case {
        const char* phy;
        std::string lines;
    } const cases[] = {
        {"-phy2", phyLines(2, "500605B0000100FC", 2, "Edge Expander", "6.0Gb/s ")},
        {"-Phy1", phyLines(1, "500605B0000100FC", 1, "Edge Expander", "Not In Range ")},
        {"-phy5", phyLines(5, "0000000000000000", 0, "", "No limit ")},
        {"-phy7", phyLines(7, "5000C50012345678", 0, "End Device", "No limit ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phy);
        auto r = run({"-PhyInfo", c.phy, "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.lines + exitLine(0));
    }
}

// With eight PHYs the last valid number is 7, so 8 is the first one refused. 260 leaves 4 when
// divided by 256, so a number narrowed to one byte before the range check would pass as PHY 4.
TEST_F(PhyInfoRun, APhyPastTheTableIsInvalidAndNeverAnotherPhy) {
    // 300 is not cut to PHY 44, nor 260 to PHY 4.
    for (const char* phy : {"8", "16", "260", "300"}) {
        SCOPED_TRACE(phy);
        auto r = run({"-PhyInfo", std::string("-phy") + phy, "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Phy No. " + phy + "  is Invalid\n" + exitLine(1));
    }
}

TEST_F(PhyInfoRun, AFailedTableReadGivesItsStatus) {
    failOnce(kDcmdPhyGetTable, 0x03);
    auto r = run({"-PhyInfo", "-phy0", "-a0"});
    // Searching backwards from position 0 makes this a prefix test, so text after the message is
    // left open. The exit code is the status of the failed command.
    EXPECT_EQ(r.out.rfind(clearLine() + "Failed to Get Phy Information on Adapter 0\n", 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 3u);
}

// The values 1 to 4 win over the higher bits, so 1 with bit 9 is still an End Device. Initiator
// bits 4 to 6 come before target bits 7 to 10: bits 4 and 9 together give SMP Initiator. Bits 18
// to 20 add no text.
TEST(AdpPhyInfoCp, DeviceTypeIsTheFirstRuleThatApplies) {
    struct Case {
        uint32_t info;
        const char* text;
    } const cases[] = {
        {0, ""},
        {1 | 1u << 9, "End Device"},
        {2 | 1u << 7, "Edge Expander"},
        {3, "Fanout Expander"},
        {4 | 1u << 3, "SATA Device"},
        {1u << 4 | 1u << 9, "SMP Initiator"},
        {1u << 5, "STP Initiator"},
        {1u << 6, "SSP Initiator"},
        {1u << 7 | 1u << 8, "SMP Target"},
        {1u << 8, "STP Target"},
        {1u << 9 | 1u << 10, "SSP Target"},
        {1u << 10 | 7u << 18, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        EXPECT_STREQ(AdpPhyInfoCp::deviceTypeText(c.info), c.text);
    }
}

class PhyErrorCountersRun : public vxtest::InProcessToolRunTest {
protected:
    static std::string counterLines(int phy, int base) {
        char text[256];
        std::snprintf(
            text, sizeof text,
            "Phy No: %d \nInvalid DWord Count           : %d \nRunning Disparity Error Count : %d \n"
            "Loss of DWord Synch Count     : %d \nPhy Reset problem Count       : %d \n\n",
            phy, base + 3, base + 4, base + 5, base + 6);
        return text;
    }
    static std::string heading() { return "Adapter #0\n\n================\n"; }
};

TEST_F(PhyErrorCountersRun, ADisabledPhyEndsTheListing) {
    // The listing must read the same whether or not the controller supports the extended counters.
    for (bool extended : {true, false}) {
        SCOPED_TRACE(extended);
        installPreset("default", [extended](sim::ControllerModel& c) {
            c.phyCount = 8;
            c.phyDisabled = {3};
            c.phyCountersExtSupported = extended;
            // Seven words belong to a PHY, each worth ten times the PHY number plus the word's
            // index. Word 3 of PHY 2 is 23, which counterLines(2, 20) expects as base + 3, so a
            // value taken from the wrong PHY or word shows in its number.
            for (uint32_t i = 0; i < 8 * 7; ++i) c.phyErrors.push_back(10 * (i / 7) + i % 7);
        });
        auto r = run({"-PhyErrorCounters", "-a0"});
        EXPECT_EQ(r.out, clearLine() + heading() + counterLines(0, 0) + counterLines(1, 10) +
                             counterLines(2, 20) + "Phy No. 3 is Disabled.\n" + exitLine(0));
        // The three printed blocks, PHYs 0 to 2, account for the three requests, so reporting PHY
        // 3 as disabled costs none.
        EXPECT_EQ(sent(kDcmdSasPassThrough).size(), 3u) << "PHYs 4 to 7 are not asked";
    }
}

TEST_F(PhyErrorCountersRun, NoPhysGiveTheHeadingAlone) {
    installPreset("default", [](sim::ControllerModel& c) { c.phyCount = 0; });
    auto r = run({"-PhyErrorCounters", "-a0"});
    EXPECT_EQ(r.out, clearLine() + heading() + exitLine(0));
}

TEST_F(PhyErrorCountersRun, FailedQueriesGiveTheirStatus) {
    for (uint32_t opcode : {kDcmdPhyGetTable, kDcmdSasPassThrough}) {
        SCOPED_TRACE(opcode);
        installPreset("default", [](sim::ControllerModel& c) { c.phyCount = 4; });
        failOnce(opcode, 0x03);
        auto r = run({"-PhyErrorCounters", "-a0"});
        const std::string failed = "Adapter #0: Failed to perform Display Phy Error Counters operation.\n";
        // The PHY table is read before the heading is printed and the counters after it, so only a
        // failed counter request leaves the heading in the output.
        const std::string before = opcode == kDcmdPhyGetTable ? "" : heading();
        EXPECT_EQ(r.out.rfind(clearLine() + before + failed, 0), 0u) << r.out;
        EXPECT_EQ(r.exitCode, 3u);
    }
}

}  // namespace
