// -CfgClr on the simulated controller: a plain and a forced clear, the
// firmware's refusal while an SSD cache volume holds data of the drives it
// caches, a refusal of another kind, and a clear that the operating system
// does not hear of. Each run is the whole tool in this process.
#include <gtest/gtest.h>

#include <string>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/WinExpLd.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

const std::string kClrCleared = "Adapter 0: Configuration is Cleared.\n";
const std::string kClrFailed = "Adapter 0: Failed to Clear Configuration.\n";
const std::string kClrCacheDescription =
    "\nFW error description: \n LD Cached data is present on a (this) SSCD\n";
const std::string kClrStateDescription =
    "\nFW error description: \n The specified device is in a state that doesn't support the requested "
    "command.  \n";
const std::string kClrAdvice =
    "Performing this operation will result in data corruption or data lost, use -force option if you are sure "
    "to perform this operation. \n";

// The `levels` controller, whose first SSD cache volume (target 9) caches
// virtual drive 0.
void clrCacheServesVd0(sim::ControllerModel& c) {
    for (sim::VirtualDriveModel& v : c.virtualDrives)
        if (v.target == 9) v.cachedTargets = {0};
}

// A nonzero answer is a refusal. The arguments are ignored, so each volume asked about is refused
// alike.
uint32_t clrOsRefuses(uint32_t, uint32_t) { return 1; }

class AdpCfgClrCpTest : public vxtest::InProcessToolRunTest {
protected:
    // Looks at controller 0 alone. The drives must be free again as well as the lists empty, since
    // a drive left in another state could not be configured anew.
    void expectCleared() {
        EXPECT_TRUE(model().virtualDrives.empty());
        EXPECT_TRUE(model().arrays.empty());
        EXPECT_TRUE(model().spares.empty());
        for (const sim::DriveModel& d : model().drives)
            EXPECT_EQ(d.state, static_cast<uint8_t>(sim::DriveState::UnconfiguredGood)) << d.id;
    }
    // The clear commands of the last run: their mailbox byte 0.
    std::vector<uint32_t> clearFlags() const {
        // One entry per clear command, so the length also tells how many were sent. The mask keeps
        // the low byte of the first mailbox word: 0 for a plain clear, 1 for a forced one.
        std::vector<uint32_t> flags;
        for (const auto& mbox : sent(kDcmdCfgClear)) flags.push_back(mbox[0] & 0xFF);
        return flags;
    }
};

TEST_F(AdpCfgClrCpTest, PlainAndForcedClear) {
    installPreset("default");
    auto plain = run({"-CfgClr", "-a0"});
    // The plain form prints a line break before its result and the forced form does not. The
    // advice, when there is any, comes before that line break.
    EXPECT_EQ(plain.out, clearLine() + "\n" + kClrCleared + exitLine(0));
    EXPECT_EQ(plain.exitCode, 0u);
    EXPECT_EQ(clearFlags(), std::vector<uint32_t>{0});
    expectCleared();

    // The first run emptied the configuration, so the preset is installed again to give the forced
    // clear something to remove.
    installPreset("default");
    auto forced = run({"-CfgClr", "-Force", "-a0"});
    EXPECT_EQ(forced.out, clearLine() + kClrCleared + exitLine(0));
    EXPECT_EQ(clearFlags(), std::vector<uint32_t>{1});
    expectCleared();
}

TEST_F(AdpCfgClrCpTest, AnSsdCacheHoldingDataNeedsForce) {
    installPreset("levels", clrCacheServesVd0);
    const size_t vds = model().virtualDrives.size();
    auto refused = run({"-CfgClr", "-a0"});
    EXPECT_EQ(refused.out,
              clearLine() + kClrAdvice + "\n" + kClrFailed + kClrCacheDescription + exitLine(102));
    EXPECT_EQ(refused.exitCode, 102u);
    EXPECT_EQ(model().virtualDrives.size(), vds) << "nothing cleared";

    // The preset is not installed again: the forced run meets the very configuration that was just
    // refused, so the option alone makes the difference.
    auto forced = run({"-CfgClr", "-Force", "-a0"});
    EXPECT_EQ(forced.out, clearLine() + kClrCleared + exitLine(0));
    EXPECT_TRUE(model().virtualDrives.empty());
}

TEST_F(AdpCfgClrCpTest, OtherRefusalsPrintOnlyTheFailure) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        installPreset("default");
        // The fault answers a single clear, so each pass arms its own. Its status 0x32 picks the
        // description and comes back as the exit code, and -Force does not get past it.
        failOnce(kDcmdCfgClear, 0x32);
        auto r = force ? run({"-CfgClr", "-Force", "-a0"}) : run({"-CfgClr", "-a0"});
        EXPECT_EQ(r.out,
                  clearLine() + (force ? "" : "\n") + kClrFailed + kClrStateDescription + exitLine(0x32));
        EXPECT_EQ(r.exitCode, 0x32u);
        EXPECT_EQ(model().virtualDrives.size(), 2u);
    }
}

TEST_F(AdpCfgClrCpTest, ClearedButNotToldToTheOperatingSystem) {
    installPreset("default");
    // The refusing answer is handed over as a callback to the run. The controller's clear has
    // succeeded by the time the operating system refuses, so a failing exit code here does not
    // mean that the configuration is still there.
    auto r = run({"-CfgClr", "-a0"}, [] { WinExpLd::setExposeAnswer(clrOsRefuses); });
    // 0xFFFFFFFE is -2 as an unsigned 32-bit number.
    EXPECT_EQ(r.out, clearLine() + "\nFailed while adding the configuration to OS.\n" + exitLine(0xFFFFFFFE));
    EXPECT_EQ(r.exitCode, 0xFFFFFFFEu);
    expectCleared();
}

TEST_F(AdpCfgClrCpTest, EveryAdapterGetsTheSameForce) {
    installPreset("large");
    auto r = run({"-CfgClr", "-Force", "-aALL"});
    EXPECT_EQ(r.out, clearLine() + kClrCleared + "Adapter 1: Configuration is Cleared.\n" + exitLine(0));
    // The commands of both controllers are listed together. Had the force reached just the first
    // adapter, the list would be 1, 0.
    EXPECT_EQ(clearFlags(), (std::vector<uint32_t>{1, 1}));
    EXPECT_TRUE(model(0).virtualDrives.empty());
    EXPECT_TRUE(model(1).virtualDrives.empty());
}

}  // namespace
