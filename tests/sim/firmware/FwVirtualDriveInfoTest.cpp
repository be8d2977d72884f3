// The simulated firmware's virtual-drive information block beyond the
// properties and parameters (which the data object's tests read), and the
// allowed-operations word, sent from the product through the driver path.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"

namespace {

// Offsets of the information block.
constexpr uint32_t kSize = 256, kRunning = 264, kCc = 268, kBgi = 272, kFgi = 276, kRecon = 280, kFlags = 303;

class FwVirtualDriveInfoTest : public vxtest::RaidTest {
protected:
    uint32_t read(uint32_t opcode, uint32_t target, std::vector<uint8_t>& reply, uint32_t length) {
        reply.assign(length, 0xEE);
        DcmdCbxDpParams p(opcode, target, 0, 0, reply.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwVirtualDriveInfoTest, OperationsInProgressWithTheirProgressAndTheSizeFlag) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    sim::VirtualDriveModel& v = s.controllers[0].virtualDrives[1];
    v.ccRunning = true;
    v.ccProgress = 32768;
    v.ccElapsed = 150;
    v.reconRunning = true;
    v.reconProgress = 65535;
    v.reconElapsed = 7;
    v.fgiProgress = 99;  // not running: not shown
    v.wholeSize = true;
    start(s);

    std::vector<uint8_t> b;
    ASSERT_EQ(read(kDcmdLdGetInfo, v.target, b, 384), 0u);
    EXPECT_EQ(getLe64(&b[kSize]), v.blocks);
    EXPECT_EQ(b[kRunning], 0x09) << "consistency check and reconstruction";
    EXPECT_EQ(getLe16(&b[kCc]), 32768);
    EXPECT_EQ(getLe16(&b[kCc + 2]), 150);
    EXPECT_EQ(getLe32(&b[kBgi]), 0u);
    EXPECT_EQ(getLe32(&b[kFgi]), 0u);
    EXPECT_EQ(getLe16(&b[kRecon]), 65535);
    EXPECT_EQ(getLe16(&b[kRecon + 2]), 7);
    EXPECT_EQ(b[kFlags] & 1, 1);

    ASSERT_EQ(read(kDcmdLdGetInfo, s.controllers[0].virtualDrives[0].target, b, 384), 0u);
    EXPECT_EQ(b[kRunning], 0);
    EXPECT_EQ(b[kFlags] & 1, 0);
}

// The word the drive holds, except that suspend (bit 17) and resume (bit
// 18) follow its operations: a fixture's word cannot offer to suspend what
// does not run.
TEST_F(FwVirtualDriveInfoTest, AllowedOperationsWordByTargetId) {
    constexpr uint32_t kSuspend = 1u << 17, kResume = 1u << 18;
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    s.controllers[0].virtualDrives[1].allowedOps = 0x04000010;
    start(s);
    std::vector<uint8_t> w;
    ASSERT_EQ(read(kDcmdLdGetAllowedOps, model().virtualDrives[0].target, w, 4), 0u);
    EXPECT_EQ(getLe32(w.data()), 0xFFFFFFFFu & ~(kSuspend | kResume)) << "all else allowed by default";
    ASSERT_EQ(read(kDcmdLdGetAllowedOps, model().virtualDrives[1].target, w, 4), 0u);
    EXPECT_EQ(getLe32(w.data()), 0x04000010u);
    model().virtualDrives[1].ccRunning = true;
    ASSERT_EQ(read(kDcmdLdGetAllowedOps, model().virtualDrives[1].target, w, 4), 0u);
    EXPECT_EQ(getLe32(w.data()), 0x04000010u | kSuspend);
    model().virtualDrives[1].ccPaused = true;
    ASSERT_EQ(read(kDcmdLdGetAllowedOps, model().virtualDrives[1].target, w, 4), 0u);
    EXPECT_EQ(getLe32(w.data()), 0x04000010u | kResume);
    EXPECT_EQ(read(kDcmdLdGetAllowedOps, 200, w, 4), 0x0Cu);
    EXPECT_EQ(read(kDcmdLdGetInfo, 200, w, 384), 0x0Cu);
}

}  // namespace
