// The raw snapshot reads of the firmware data access: two-pass reads sized
// by the first reply's counts, and the defaults of the commands whose
// buffers the virtual-drive commands fill.
#include <gtest/gtest.h>

#include <vector>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxData.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmDataCbx.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"

namespace {

// The default controller with snapshots on virtual drive 0, kept in
// virtual drive 1 (its repository).
class RmDataCbxSnapshotsTest : public vxtest::RaidTest {
protected:
    // Each number in snapshots becomes both the id and the time of one snapshot. A number in views
    // is the time of the snapshot that view shows, so it should also appear in snapshots.
    void startWith(std::vector<uint32_t> snapshots, std::vector<uint32_t> views) {
        startPreset("default", [&](sim::ControllerModel& c) {
            c.snapshotSupported = true;
            c.virtualDrives[0].snapshots = true;
            c.virtualDrives[0].repository = 1;
            for (uint32_t time : snapshots) {
                sim::SnapshotModel s = sim::newEntity<sim::SnapshotModel>();
                s.id = time;
                s.time = time;
                c.snapshots.push_back(s);
            }
            for (uint32_t time : views) {
                sim::SnapshotViewModel v = sim::newEntity<sim::SnapshotViewModel>();
                v.target = static_cast<uint16_t>(64 + c.views.size());
                // The size is read before the push, so the first view gets target 64 and the
                // second 65, clear of the virtual drives' own targets 0 and 1.
                v.snapshotTime = time;
                c.views.push_back(v);
            }
            c.virtualDrives[1].wholeSize = true;
        });
        registerRaidCreators();
        data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
        ASSERT_NE(data_, nullptr);
    }
    void TearDown() override {
        vxFree(buffer_);
        delete data_;
    }

    RmDataCbx* data_ = nullptr;
    // Filled by the reads under test but owned by the fixture, which releases it with vxFree.
    uint8_t* buffer_ = nullptr;
};

TEST_F(RmDataCbxSnapshotsTest, MappingIsReadWithRoomForEveryItem) {
    struct Case {
        const char* what;
        std::vector<uint32_t> snapshots;
        std::vector<uint32_t> views;
        uint32_t length;
    };
    const Case cases[] = {
        {"none", {}, {}, 288},
        {"two snapshots, one view", {100, 200}, {200}, 288 + 2 * 88 + 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vxFree(buffer_);
        // Cleared at once, as data_ is below, so that an ASSERT leaving the loop early does not
        // make TearDown release the same memory twice.
        buffer_ = nullptr;
        delete data_;
        data_ = nullptr;
        CbxData::releaseAll();
        startWith(c.snapshots, c.views);
        ASSERT_EQ(data_->getSnapshotMapping(0, &buffer_), 0u);
        ASSERT_NE(buffer_, nullptr);
        EXPECT_EQ(lengths(kDcmdLdGetSnapshotMapping), (std::vector<uint32_t>{288, c.length}));
        EXPECT_EQ(mailboxes(kDcmdLdGetSnapshotMapping), (std::vector<uint32_t>{0, 0}));
        // Bytes 32 and 33 of the reply hold the snapshot and view counts that set the second
        // length.
        EXPECT_EQ(buffer_[32], c.snapshots.size());
        EXPECT_EQ(buffer_[33], c.views.size());
    }
}

TEST_F(RmDataCbxSnapshotsTest, ViewListRecordsAreCountedAfterTheFirst) {
    for (bool two : {false, true}) {
        SCOPED_TRACE(two);
        vxFree(buffer_);
        buffer_ = nullptr;
        delete data_;
        data_ = nullptr;
        CbxData::releaseAll();
        // The snapshot is there in both runs and only the view differs: without it the second read
        // stays at 152 bytes, with it a further record makes 2 * 152 = 304.
        startWith({100}, two ? std::vector<uint32_t>{100} : std::vector<uint32_t>{});
        ASSERT_EQ(data_->getSnapshotRepositoryInfo(&buffer_), 0u);
        EXPECT_EQ(lengths(kDcmdLdGetRepositoryInfo), (std::vector<uint32_t>{152, two ? 304u : 152u}));
    }
}

TEST_F(RmDataCbxSnapshotsTest, FailuresAreReturnedWithoutABuffer) {
    startWith({100}, {});
    failWith(kDcmdLdGetSnapshotMapping, 0x3B);
    EXPECT_EQ(data_->getSnapshotMapping(0, &buffer_), 0x3Bu);
    failWith(kDcmdLdGetRepositoryInfo, 0x02);
    EXPECT_EQ(data_->getSnapshotRepositoryInfo(&buffer_), 0x02u);
    EXPECT_EQ(buffer_, nullptr);
    // The fault set above was used up by the first call, so 0x32 is the answer for a drive that
    // startWith leaves without snapshots.
    EXPECT_EQ(data_->getSnapshotMapping(1, &buffer_), 0x32u) << "drive 1 takes no snapshots";
}

TEST_F(RmDataCbxSnapshotsTest, TakeSnapshotSendsItsUsualLengthForZero) {
    startWith({}, {});
    // The buffer must hold all 72 bytes, because a length of 0 still sends that many.
    std::vector<uint8_t> request(72);
    // The status is left unchecked, as only the command sent matters here.
    data_->takeSnapshot(1, request.data(), 0);
    EXPECT_EQ(lengths(kDcmdLdTakeSnapshot), (std::vector<uint32_t>{72}));
    EXPECT_EQ(mailboxes(kDcmdLdTakeSnapshot), (std::vector<uint32_t>{1}));
}

}  // namespace
