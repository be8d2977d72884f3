// The simulated firmware's boot-drive block: a write whose bytes do not add
// up to 0, that names a drive the controller does not have, or that asks for
// an unknown BIOS error mode is refused and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

class FwBootDriveTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
};

TEST_F(FwBootDriveTest, RefusedWritesChangeNothing) {
    struct Case {
        const char* what;
        uint16_t drive;
        uint8_t isPd;
        uint8_t errorMode;
        bool sumsToZero;
        uint32_t status;
    } const cases[] = {
        {"bytes that do not add up to 0", 1, 0, 0, false, sim::kFwInvalidArgs},
        {"an unknown error mode", 1, 0, 4, true, sim::kFwInvalidArgs},
        {"no such virtual drive", 7, 0, 0, true, sim::kFwNoDevice},
        {"no such drive", 40, 1, 0, true, sim::kFwNoDevice},
        {"an existing drive", 2, 1, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().bootDrive = 0xFFFF;
        model().bootDriveIsPd = false;
        model().biosErrorMode = 0;
        uint8_t block[64] = {};
        block[0] = static_cast<uint8_t>(c.drive);
        block[3] = c.errorMode;
        block[8] = c.isPd;
        uint8_t sum = 0;
        for (int i = 0; i < 63; ++i) sum = static_cast<uint8_t>(sum + block[i]);
        block[63] = static_cast<uint8_t>(0 - sum + (c.sumsToZero ? 0 : 1));
        DcmdCbxDpParams write(kDcmdCtrlSetBootDrive, 0, 0, 0, block, sizeof block, 0, 0);
        EXPECT_EQ(controller()->execute(&write), c.status);
        EXPECT_EQ(model().bootDrive, c.status == 0 ? c.drive : 0xFFFF);
        EXPECT_EQ(model().bootDriveIsPd, c.status == 0 && c.isPd != 0);
        EXPECT_EQ(model().biosErrorMode, c.status == 0 ? c.errorMode : 0);
    }
}

}  // namespace
