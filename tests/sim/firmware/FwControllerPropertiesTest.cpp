// The simulated firmware's property block guards itself: a write must carry
// the sequence number the controller has now, and each write moves it on, so
// a block read before someone else's write cannot undo that write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"

namespace {

constexpr uint32_t kPropertyBytes = 64;
constexpr uint32_t kRebuildRate = 8;
constexpr uint32_t kCcRate = 11;

class FwControllerPropertiesTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
    void read(uint8_t (&block)[kPropertyBytes]) {
        DcmdCbxDpParams params(kDcmdCtrlGetProperties, 0, 0, 0, block, sizeof block, 0, 0);
        ASSERT_EQ(controller()->execute(&params), 0u);
    }
    uint32_t write(uint8_t (&block)[kPropertyBytes]) {
        DcmdCbxDpParams params(kDcmdCtrlSetProperties, 0, 0, 0, block, sizeof block, 0, 0);
        return controller()->execute(&params);
    }
};

TEST_F(FwControllerPropertiesTest, AStaleBlockIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        uint16_t sequence;  // the controller's before the two writes
    } const cases[] = {{"from 0", 0}, {"past the top it starts again", 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().sequence = c.sequence;
        model().rebuildRate = 30;
        model().ccRate = 30;
        uint8_t first[kPropertyBytes], second[kPropertyBytes];
        read(first);
        read(second);  // a second reader of the same block
        first[kRebuildRate] = 60;
        EXPECT_EQ(write(first), 0u);
        const uint16_t next = static_cast<uint16_t>(c.sequence + 1);
        EXPECT_EQ(model().sequence, next);

        second[kCcRate] = 50;
        EXPECT_EQ(write(second), 0x67u) << "sequence number mismatch";
        EXPECT_EQ(model().sequence, next);
        EXPECT_EQ(model().rebuildRate, 60) << "the first write stands";
        EXPECT_EQ(model().ccRate, 30) << "nothing of the stale block is taken";

        uint8_t fresh[kPropertyBytes];
        read(fresh);
        EXPECT_EQ(getLe16(fresh), next);
        fresh[kCcRate] = 50;
        EXPECT_EQ(write(fresh), 0u) << "a block read again is written";
        EXPECT_EQ(model().rebuildRate, 60);
        EXPECT_EQ(model().ccRate, 50);
    }
}

}  // namespace
