// The bad-block table clear (-LDBBMClr) and the power-saving policy
// (-LDSetPowerPolicy) as in-process runs on the simulated `default` host
// (targets 0 and 1): what each prints and what the drives then hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr uint32_t kRunFailed = 1;  // what a failure (0xFFFFFFFF) exits with

class VdSettingsRun : public vxtest::InProcessToolRunTest {
protected:
    void expectPrinted(std::vector<std::string> words, const std::string& printed, uint32_t exitCode) {
        auto r = run(std::move(words));
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(exitCode));
        EXPECT_EQ(r.exitCode, exitCode);
    }
};

// All drives in target order: one table cleared, one with nothing to clear.
TEST_F(VdSettingsRun, BadBlockTablesClearedWhereTheyHaveEntries) {
    installPreset("default", [](sim::ControllerModel& c) { c.virtualDrives.at(1).badBlocks = 3; });
    expectPrinted({"-LDBBMClr", "-LALL", "-a0"},
                  "\nThere is no Bad Block to clear.\n\nSuccessfully cleared BBM Log.\n", 0);
    EXPECT_EQ(model().virtualDrives.at(1).badBlocks, 0u);
    EXPECT_EQ(sent(kDcmdLdClearBadBlockTable).size(), 1u);

    // A drive that does not exist after one that was handled is the result.
    expectPrinted({"-LDBBMClr", "-L0,5", "-a0"},
                  "\nThere is no Bad Block to clear.\nAdapter 0: Virtual Drive 5 Does not Exist.\n",
                  kRunFailed);
}

TEST_F(VdSettingsRun, BadBlockClearRefusals) {
    // Without the controller's support the first existing drive ends the
    // command; drives that do not exist are named before it.
    installPreset("default", [](sim::ControllerModel& c) {
        c.vdBbmSupported = false;
        c.virtualDrives.at(0).badBlocks = 2;
    });
    expectPrinted({"-LDBBMClr", "-L7,0,1", "-a0"},
                  "Adapter 0: Virtual Drive 7 Does not Exist.\n\nLDBBM Clear is not supported.\n",
                  kRunFailed);
    EXPECT_EQ(model().virtualDrives.at(0).badBlocks, 2u);

    // A failed clear ends the command with the firmware's status.
    model().vdBbmSupported = true;
    failOnce(kDcmdLdClearBadBlockTable, 0x0C);
    auto r = run({"-LDBBMClr", "-L0,1", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "\nFailed to Clear BBM log.\n", 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 0x0Cu);

    // No virtual drive is not a failure here.
    installPreset("two-controllers");
    expectPrinted({"-LDBBMClr", "-LALL", "-a0"}, "Adapter 0: No Virtual Drive Configured.\n", 0);
}

// The value each policy word writes, on controllers with and without
// "maximum without caching" as a level of its own and with the
// manufacturing defaults' power-saving options.
TEST_F(VdSettingsRun, PowerPolicyValuesAndRefusals) {
    const std::string set = "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n";
    struct Case {
        const char* name;
        const char* word;
        bool maxNoCacheLevel;
        uint8_t mfgOptions;
        std::string printed;
        uint32_t exitCode;
        uint8_t written;  // the drive's policy afterwards (it starts at 5)
    };
    const Case cases[] = {
        {"default", "-Default", true, 0, set, 0, 0},
        {"automatic", "-Automatic", true, 0, set, 0, 1},
        {"none is 254", "-None", true, 0, set, 0, 254},
        {"maximum with the level", "-Maximum", true, 0, set, 0, 2},
        {"maximum without the level", "-Maximum", false, 0, set, 0, 6},
        {"maximum without caching", "-MaximumWithoutCaching", true, 0, set, 0, 6},
        {"maximum without caching, no such level", "-MaximumWithoutCaching", false, 0,
         "Invalid power savings level input.\n", kRunFailed, 5},
        {"options unset: no maximum", "-Maximum", true, 0xFF,
         "Maximum power saving on logical drives is not allowed\n", kRunFailed, 5},
        {"options unset: none is written", "-None", true, 0xFF, set, 0, 254},
        {"not per drive", "-Automatic", true, 0x08,
         "Power savings level cannot be set on per logical drive basis.\n", kRunFailed, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", [&c](sim::ControllerModel& m) {
            m.powerSaveMaxNoCacheSupported = c.maxNoCacheLevel;
            m.mfgPowerSaving = c.mfgOptions;
            m.virtualDrives.at(0).powerSave = 5;
        });
        expectPrinted({"-LDSetPowerPolicy", c.word, "-L0", "-a0"}, c.printed, c.exitCode);
        EXPECT_EQ(model().virtualDrives.at(0).powerSave, c.written);
    }
}

TEST_F(VdSettingsRun, PowerPolicyOverTheSelectedDrives) {
    installPreset("default");
    expectPrinted({"-LDSetPowerPolicy", "-Automatic", "-L0,5", "-a0"},
                  "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n"
                  "Adapter 0: Virtual Drive 5 Does not Exist.\n",
                  0);
    // A failed write is the result, and the next drive still follows.
    failOnce(kDcmdLdSetProperties, 0x0C);
    auto r = run({"-LDSetPowerPolicy", "-None", "-LALL", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "Failed to set LdPowerPolicy on Adapter 0, VD 0.\n"
                                        "Set LdPowerPolicy on Adapter 0, VD 1 (target id: 1) success\n",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.exitCode, 0x0Cu);
    EXPECT_EQ(model().virtualDrives.at(0).powerSave, 1u);
    EXPECT_EQ(model().virtualDrives.at(1).powerSave, 254u);

    model().vdPowerSaveSupported = false;
    expectPrinted({"-LDSetPowerPolicy", "-None", "-LALL", "-a0"},
                  "Adapter does not support Power savings on logical drives.\n", kRunFailed);
    installPreset("two-controllers");
    expectPrinted({"-LDSetPowerPolicy", "-None", "-LALL", "-a0"}, "Adapter 0: No Virtual Drive Configured.\n",
                  kRunFailed);
}

}  // namespace
