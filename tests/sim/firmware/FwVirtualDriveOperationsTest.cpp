// The simulated firmware's virtual-drive operations as the host sends them:
// the fields `vxsim set` names reach the information block, a request that
// does not hold together changes nothing, a short probe of the mirror view
// gets its counts.
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"

namespace {

// Information block: the parameters start at 32.
constexpr uint32_t kConsistent = 40, kEncryption = 42, kBadBlocks = 44, kSnapshots = 45, kPiType = 49;
// Reconstruction request.
constexpr uint32_t kReconSize = 136, kReconOperation = 4, kReconLevel = 5, kReconCount = 6, kReconDrives = 8;
constexpr uint32_t kInvalidArgs = 0x03;

// The default host's drive 1 (a RAID 5 of drives 2 to 4) and its reference.
constexpr uint32_t kRef = 1 | (1u << 16);

class FwVirtualDriveOperationsTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // The vector serves as request and reply, and its size is the transfer length, so a caller
    // makes a short probe by passing a short vector.
    uint32_t send(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>& data) {
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, data.data(), static_cast<uint32_t>(data.size()), 0, 0);
        return controller()->execute(&p);
    }
    // Changes drive 1 of the running host, as the command line would. A failed assertion leaves
    // only this helper: the test is marked as failed but goes on with its next line.
    void set(const std::string& assignment) {
        std::string why;
        ASSERT_TRUE(sim::SimEntityKinds::find("vd")->set(state(), "1", {assignment}, true, why)) << why;
    }
};

TEST_F(FwVirtualDriveOperationsTest, FieldsSetByNameReachTheInformationBlock) {
    for (const char* assignment : {"consistent=off", "bad-blocks=3", "snapshots=on", "pi=2", "secured=on"})
        set(assignment);
    std::vector<uint8_t> info(384);
    ASSERT_EQ(send(kDcmdLdGetInfo, 1, info), 0u);
    EXPECT_EQ(info[kConsistent], 0u);
    // The drive has 3 bad blocks and the byte reads 1: it tells whether there are some, not how
    // many.
    EXPECT_EQ(info[kBadBlocks], 1u);
    EXPECT_EQ(info[kSnapshots], 1u);
    EXPECT_EQ(info[kPiType], 2u);
    EXPECT_EQ(info[kEncryption], 1u);
}

TEST_F(FwVirtualDriveOperationsTest, ReconstructionRequestsThatDoNotHoldTogether) {
    struct Case {
        const char* name;
        uint32_t ref;
        uint8_t operation;
        uint8_t count;
    };
    // Each row breaks one rule and keeps the others. kRef + 1 names drive 2 while the mailbox
    // names drive 1. The drive list runs from 8 to the end at 136, which is room for 32 entries of
    // four bytes, so 33 is the first count too many. Operation 0 changes the level alone and takes
    // no drives, so a count of 1 contradicts it.
    const Case cases[] = {
        {"a reference unlike the mailbox's", kRef + 1, 1, 1},
        {"more drives than the request holds", kRef, 1, 33},
        {"an operation it does not know", kRef, 3, 1},
        {"drives listed for a level change", kRef, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> request(kReconSize, 0);
        putLe32(request.data(), c.ref);
        request[kReconOperation] = c.operation;
        request[kReconLevel] = 5;
        request[kReconCount] = c.count;
        // Only the first entry is filled, with drive 5; the row with 33 drives must be refused for
        // its count, whatever the entries hold.
        putLe16(request.data() + kReconDrives, 5);
        EXPECT_EQ(send(kDcmdLdReconstruct, kRef, request), kInvalidArgs);
        // A refused request must not start anything, which also keeps the drive at rest for the
        // next row.
        EXPECT_FALSE(model().virtualDrives[1].reconRunning);
    }
}

TEST_F(FwVirtualDriveOperationsTest, ShortProbeOfTheMirrorViewGetsItsCounts) {
    set("mirror=on");
    // The 0xEE filling shows that the zero count at offset 12 was really written.
    std::vector<uint8_t> probe(16, 0xEE);
    ASSERT_EQ(send(kDcmdLdGetMirrorConfig, kRef, probe), 0u);
    // The size is that of the full image, 576 bytes, and not the 16 sent, so a host can learn from
    // the probe how much to ask for.
    EXPECT_EQ(getLe32(probe.data()), 32u + 288 + 256) << "the whole image's size";
    EXPECT_EQ(getLe16(probe.data() + 4), 1u);
    EXPECT_EQ(getLe16(probe.data() + 8), 1u);
    EXPECT_EQ(getLe16(probe.data() + 12), 0u);
}

}  // namespace
