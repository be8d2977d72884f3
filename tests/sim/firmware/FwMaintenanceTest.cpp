// The simulated firmware's maintenance commands (and the discard of
// preserved cache) refuse a mailbox that asks for nothing they know, and
// change nothing then.
#include <gtest/gtest.h>

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

// Sends one command per case with only the first mailbox word filled and compares its status. The
// cases run on the same controller, so the checks after the loop cover all of them together.
class FwMaintenanceTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
    uint32_t send(uint32_t opcode, uint32_t mbox0) {
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, nullptr, 0, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwMaintenanceTest, MailboxesAskingForNothingAreRefused) {
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t status;
    } const cases[] = {
        {"flush of the controller cache only", kDcmdCtrlFlushCache, 1, sim::kFwInvalidArgs},
        {"flush of both caches", kDcmdCtrlFlushCache, 3, 0},
        {"neither shutdown nor restart", kDcmdCtrlShutdownOrRestart, 0, sim::kFwInvalidArgs},
        {"discard without confirmation", kDcmdLdDiscardPreservedCache, 0x0001, sim::kFwInvalidArgs},
    };
    // Gives the discard something to lose; without it, the check after the loop could not tell a
    // refused discard from one that ran.
    model().virtualDrives[1].preservedCache = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.opcode, c.mbox0), c.status);
    }
    // Covers the accepted flush as well, which logs nothing either. It relies on the preset
    // starting with an empty log.
    EXPECT_TRUE(model().events.empty());
    EXPECT_TRUE(model().virtualDrives[1].preservedCache);
}

}  // namespace
