// The simulated firmware's snapshot commands on the `levels` host, drives 0
// and 1 keeping their snapshots in drive 4: a take is all or nothing and
// writes the times and view target ids back into its requests; an enable
// that asks for more space than the repository has free is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/os/SimClock.h"

namespace {

constexpr int64_t kTakeClockMs = 1330510830000;  // 2012-02-29 10:20:30 UTC
// Size of one take request and the step from one to the next. The tests use the reference at 0, a
// time at 4, the name at 12, a second time at 56, the access policy at 64 and the view's target id
// at 65.
constexpr uint32_t kRequest = 72;

class FwSnapshotsTest : public vxtest::RaidTest {
protected:
    // Only drives 0 and 1 get snapshots. Drives 2 and 3 must stay without them: the tests use 3
    // for a take that is refused and 2 for a fresh enable.
    void SetUp() override {
        startPreset("levels", [](sim::ControllerModel& c) {
            c.snapshotSupported = true;
            for (sim::VirtualDriveModel& v : c.virtualDrives) {
                if (v.target <= 1) {
                    v.snapshots = true;
                    v.repository = 4;
                    v.snapshotSpace = 2048;
                }
                if (v.target == 4) v.wholeSize = true;
            }
        });
        // The clock is pinned so that the times written into the requests can be compared with
        // fixed bytes.
        sim::SimClock::instance().pin(kTakeClockMs);
    }
    // A request for the drive with `target`, sequence 1.
    static void fill(uint8_t* request, uint8_t target, const char* name) {
        putLe32(request, target | (1u << 16));
        // No terminator is copied, so the request must be zeroed beforehand. A name of 20
        // characters fills bytes 12 to 31 and leaves no zero among them.
        std::memcpy(request + 12, name, std::strlen(name));
    }
    // The low byte of the word is the number of requests; the transfer length comes from the
    // vector, so the two can be made to disagree.
    uint32_t take(uint32_t word, std::vector<uint8_t>& requests) {
        DcmdCbxDpParams p(kDcmdLdTakeSnapshot, word, 0, 0, requests.data(),
                          static_cast<uint32_t>(requests.size()), 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwSnapshotsTest, ATakeIsAllOrNothing) {
    struct Case {
        const char* what;
        uint8_t second;  // target id of the second request
        const char* name;
        uint8_t access;
        uint32_t length;
        uint32_t status;
    } const cases[] = {
        {"a drive without snapshots", 3, "b", 0, 2 * kRequest, sim::kFwWrongState},
        {"the same drive twice", 0, "b", 0, 2 * kRequest, sim::kFwInvalidArgs},
        {"a name without its end", 1, "twenty-characters-xx", 0, 2 * kRequest, sim::kFwInvalidArgs},
        {"a policy no view has", 1, "b", 1, 2 * kRequest, sim::kFwInvalidArgs},
        {"one request short", 1, "b", 0, kRequest, sim::kFwInvalidArgs},
    };
    // The first request of each pair is good and the fault lies in the second or in the length.
    // Firmware that worked through them one by one would leave a snapshot of drive 0 behind, which
    // the empty lists rule out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> requests(2 * kRequest);
        fill(requests.data(), 0, "a");
        fill(requests.data() + kRequest, c.second, c.name);
        requests[64] = 0;
        requests[kRequest + 64] = c.access;
        // The cut comes last because the second request is written at offset 72 in every row. For
        // the short row it leaves 72 of 144 bytes while the word still announces two requests.
        requests.resize(c.length);
        EXPECT_EQ(take(2 | (1u << 8), requests), c.status);
        EXPECT_TRUE(model().snapshots.empty());
        EXPECT_TRUE(model().views.empty());
    }
}

TEST_F(FwSnapshotsTest, ATakeWritesItsTimesAndViewTargetsBack) {
    std::vector<uint8_t> requests(2 * kRequest);
    fill(requests.data(), 0, "a");
    fill(requests.data() + kRequest, 1, "b");
    ASSERT_EQ(take(2 | (1u << 8), requests), 0u);
    // The year is little-endian: 0xDC, 0x07 is 0x07DC, or 2012. Month, day, hour, minute and
    // second take a byte each.
    const uint8_t stamp[] = {0xDC, 0x07, 2, 29, 10, 20, 30};  // 2012-02-29 10:20:30
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* r = requests.data() + kRequest * i;
        EXPECT_EQ(std::memcmp(r + 4, stamp, sizeof stamp), 0);
        EXPECT_EQ(std::memcmp(r + 56, stamp, sizeof stamp), 0);
        EXPECT_EQ(r[65], 64 + i) << "views take the free target ids from 64";
    }
    ASSERT_EQ(model().snapshots.size(), 2u);
    ASSERT_EQ(model().views.size(), 2u);
    EXPECT_EQ(model().views[1].vd, 1u);
}

TEST_F(FwSnapshotsTest, AnEnableBeyondTheRepositorysFreeSpaceIsRefused) {
    uint64_t repositoryBlocks = 0;
    for (const sim::VirtualDriveModel& v : model().virtualDrives)
        if (v.target == 4) repositoryBlocks = v.blocks;
    // Drives 0 and 1 already hold 2048 blocks each, so the repository has its size less 4096 free.
    // The first request asks for all of it and is refused, the second for exactly what is free and
    // fits. The refused one must go first, as the other uses up the space.
    for (uint64_t blocks : {repositoryBlocks, repositoryBlocks - 2 * 2048}) {
        SCOPED_TRACE(blocks);
        uint8_t request[16] = {};
        putLe64(request, blocks);
        request[8] = 4;
        // The word names drive 2 with sequence 1; the request holds the blocks wanted at 0 and the
        // repository's target id at 8.
        DcmdCbxDpParams p(kDcmdLdEnableSnapshot, 2 | (1u << 16), 0, 0, request, sizeof request, 0, 0);
        const bool fits = blocks < repositoryBlocks;
        EXPECT_EQ(controller()->execute(&p), fits ? 0u : 0x0Bu);
        for (const sim::VirtualDriveModel& v : model().virtualDrives) {
            if (v.target == 2) {
                EXPECT_EQ(v.snapshots, fits);
            }
        }
    }
}

}  // namespace
