// The simulated firmware's manufacturing defaults written back whole, as the
// direct-mapping command does: each setting changes only to a value it can
// take, or the whole write is refused and nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

namespace mfg = cbxmfgdefaults;

// Writes a block with two changed bytes: the direct mapping, which is acceptable, and a second one
// that depends on the case. Reading before and after shows whether both changes went in or neither
// did. The helpers take the array by reference, which keeps its size known to sizeof and lets only
// a block of the full length compile.
class FwMfgDefaultsWriteTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
    void read(uint8_t (&block)[mfg::kLength]) {
        DcmdCbxDpParams params(kDcmdCtrlGetMfgDefaults, 0, 0, 0, block, sizeof block, 0, 0);
        // Ends only read() when it fails, not the test, so the caller would continue with its
        // zeroed array.
        ASSERT_EQ(controller()->execute(&params), 0u);
    }
    uint32_t write(uint8_t (&block)[mfg::kLength]) {
        DcmdCbxDpParams params(kDcmdCtrlSetMfgDefaults, 0, 0, 0, block, sizeof block, 0, 0);
        return controller()->execute(&params);
    }
};

TEST_F(FwMfgDefaultsWriteTest, OnlySettingsChangeAndOnlyToValuesTheyTake) {
    struct Case {
        const char* what;
        uint32_t offset;
        uint8_t value;
        uint32_t status;
    } const cases[] = {
        {"a coercion mode the controller does not have", mfg::kCoercionMode, 7, sim::kFwInvalidArgs},
        {"a setting", mfg::kFlushTime, 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, so that writing 1 is a real change whatever the case before it
        // did.
        model().mfgDirectMapping = 0;
        uint8_t before[mfg::kLength] = {};
        read(before);
        uint8_t block[mfg::kLength];
        std::copy(before, before + mfg::kLength, block);
        // Goes along in both cases. When the other byte is refused, this one must not get through
        // by itself.
        block[mfg::kDirectPdMapping] = 1;
        block[c.offset] = c.value;
        EXPECT_EQ(write(block), c.status);
        uint8_t after[mfg::kLength] = {};
        read(after);
        if (c.status != 0) {
            EXPECT_TRUE(std::equal(before, before + mfg::kLength, after)) << "nothing changed";
        } else {
            // Compares the whole block, so a setting that changed without being asked to would
            // fail here as well.
            EXPECT_TRUE(std::equal(block, block + mfg::kLength, after));
            EXPECT_EQ(model().mfgDirectMapping, 1);
            EXPECT_EQ(model().mfgFlushTime, 17);
        }
    }
}

}  // namespace
