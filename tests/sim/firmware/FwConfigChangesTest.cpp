// The simulated firmware's configuration changes as the host sends them: an
// added image is checked whole (a refused one changes nothing), the members
// of a new array go online, a clear and a delete give the drives back.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimModel.h"
#include "sim/firmware/FwConfiguration.h"

namespace {

using sim::DriveState;

// Image layout: header, array records of 288 bytes, logical-drive records of
// 256 with their span records from 64 on.
constexpr uint32_t kHeader = 32, kArrayRecord = 288, kLdRecord = 256;
// Offsets in an array record. A member takes 8 bytes, its drive id first and its sequence number 2
// bytes in, so the second member is at kMembers + 8. The 288 bytes hold 32 members at most: 32 +
// 32 * 8 = 288.
constexpr uint32_t kArrayDrives = 8, kMembers = 32, kMemberSequence = 2;
// Offsets in a logical-drive record, except kSpanStart, which counts from the start of a span
// record. In an image with one array the first logical-drive record is at 32 + 288 = 320 and its
// first span's start block at 384.
constexpr uint32_t kPrimary = 32, kQualifier = 33, kDepth = 37, kTarget = 0, kSpans = 64, kSpanStart = 0;
constexpr uint8_t kInvalidArgs = 0x03, kTooSmall = 0x0D, kWrongState = 0x32, kStale = 0x67;

// The default host's unconfigured SSDs (5 and 6) as a new RAID 1, array 2,
// target 2.
sim::ArrayModel newArray() { return sim::newArray(2, {5, 6}); }
sim::VirtualDriveModel newMirror(uint64_t blocks) {
    sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
    v.target = 2;
    v.name = "fast";
    v.level = static_cast<uint8_t>(sim::RaidLevel::Raid1);
    v.stripKb = 64;
    v.spans = {2};
    v.blocks = blocks;
    return v;
}

class FwConfigChangesTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    uint32_t send(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>& data) {
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, data.data(), static_cast<uint32_t>(data.size()), 0, 0);
        return controller()->execute(&p);
    }
    // The image that adds `arrays` and `vds` as the model's own image would
    // show them, the members as they are now.
    std::vector<uint8_t> imageOf(std::vector<sim::ArrayModel> arrays,
                                 std::vector<sim::VirtualDriveModel> vds) {
        // Works on a copy, so the controller itself is not changed. The copy keeps the drives as
        // they are, which gives the members in the image their current sequence numbers.
        sim::ControllerModel wanted = model();
        wanted.arrays = std::move(arrays);
        wanted.virtualDrives = std::move(vds);
        wanted.spares.clear();
        return sim::composeConfiguration(wanted);
    }
    uint64_t newArrayBlocks() { return sim::arrayBlocks(model(), newArray()); }
    std::vector<uint8_t> mirrorImage() { return imageOf({newArray()}, {newMirror(newArrayBlocks())}); }
    // A new mirror in the free half of array 0 (the RAID 1 is made to take
    // the other half), `array` standing for array 0, its span at `start`.
    std::vector<uint8_t> freeSpaceImage(const sim::ArrayModel& array, uint64_t start) {
        // This changes the live model, so a test has to take its snapshot after building the
        // image, or the shrunken drive would count as a difference.
        model().virtualDrives[0].blocks = half();
        // A quarter of the member drive leaves room to move the start: with 1000 blocks, half is
        // 500, and 250 blocks from 501 end at 750.
        sim::VirtualDriveModel more = newMirror(half() / 2);
        more.spans = {0};
        std::vector<uint8_t> image = imageOf({array}, {more});
        putLe64(image.data() + kHeader + kArrayRecord + kSpans + kSpanStart, start);
        return image;
    }
    uint64_t half() { return model().drives[0].blocks / 2; }
    // What the controller shows of its configuration and its event count:
    // equal before and after means nothing changed.
    std::string snapshot() {
        // On its own the image could miss a change, so each drive's state and sequence number and
        // the number of events are added; a refused command that logged an event would show here.
        const std::vector<uint8_t> image = sim::composeConfiguration(model());
        std::string drives;
        for (const sim::DriveModel& d : model().drives)
            drives += std::to_string(d.state) + "/" + std::to_string(d.sequence) + " ";
        return std::string(image.begin(), image.end()) + drives + std::to_string(model().events.size());
    }
};

TEST_F(FwConfigChangesTest, AnAddedMirrorPutsItsMembersOnlineAndLogsTheNewDrive) {
    const uint16_t sequence5 = model().drives[5].sequence;
    std::vector<uint8_t> image = mirrorImage();
    ASSERT_EQ(send(kDcmdCfgAdd, 0, image), 0u);
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    const sim::VirtualDriveModel& v = model().virtualDrives[2];
    EXPECT_EQ(v.target, 2u);
    EXPECT_EQ(v.name, "fast");
    EXPECT_EQ(v.level, static_cast<uint8_t>(sim::RaidLevel::Raid1));
    EXPECT_EQ(v.state, static_cast<uint8_t>(sim::VdState::Optimal));
    EXPECT_EQ(v.osDisks, 1u) << "a new drive is a disk of the operating system";
    ASSERT_EQ(model().arrays.size(), 3u);
    EXPECT_EQ(model().arrays[2].drives, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(DriveState::Online));
    EXPECT_NE(model().drives[5].sequence, sequence5) << "a member's reference changes with its state";
    EXPECT_EQ(model().events.back().description, "Created VD 02");
}

TEST_F(FwConfigChangesTest, AnSsdCacheVolumeIsNoDiskOfTheOperatingSystem) {
    sim::VirtualDriveModel cache = newMirror(newArrayBlocks());
    cache.ssdCache = true;
    std::vector<uint8_t> image = imageOf({newArray()}, {cache});
    ASSERT_EQ(send(kDcmdCfgAdd, 0, image), 0u);
    EXPECT_TRUE(model().virtualDrives[2].ssdCache);
    EXPECT_EQ(model().virtualDrives[2].osDisks, 0u);
}

TEST_F(FwConfigChangesTest, AnImageThatDoesNotHoldTogetherChangesNothing) {
    struct Case {
        const char* name;
        // Gets the image, its array record and its logical-drive record, and breaks one rule in
        // place. It must not resize the vector, which could leave both pointers dangling.
        std::function<void(std::vector<uint8_t>&, uint8_t* array, uint8_t* ld)> change;
        uint8_t status;
    };
    // The default host gives the numbers their meaning: drive 7 is a hot spare, drive 0 is online
    // in another array, and 5 is already the first member. One block more than arrayBlocks() gives
    // is already too large for a member.
    const Case cases[] = {
        {"a size word one short", [](auto& i, auto*, auto*) { putLe32(i.data(), getLe32(i.data()) - 1); },
         kInvalidArgs},
        {"an array record size of 287", [](auto& i, auto*, auto*) { putLe16(i.data() + 6, 287); },
         kInvalidArgs},
        {"a logical-drive record size of 255", [](auto& i, auto*, auto*) { putLe16(i.data() + 10, 255); },
         kInvalidArgs},
        {"a member that is a hot spare", [](auto&, auto* a, auto*) { putLe16(a + kMembers + 8, 7); },
         kWrongState},
        {"a member that is online elsewhere", [](auto&, auto* a, auto*) { putLe16(a + kMembers + 8, 0); },
         kWrongState},
        {"a stale member sequence number",
         [](auto&, auto* a, auto*) {
             putLe16(a + kMembers + kMemberSequence, static_cast<uint16_t>(getLe16(a + kMembers + 2) + 1));
         },
         kStale},
        {"an array larger than a member", [](auto&, auto* a, auto*) { putLe64(a, getLe64(a) + 1); },
         kTooSmall},
        {"a member listed twice", [](auto&, auto* a, auto*) { putLe16(a + kMembers + 8, 5); }, kInvalidArgs},
        {"33 members", [](auto&, auto* a, auto*) { a[kArrayDrives] = 33; }, kInvalidArgs},
        {"the target id of an existing drive", [](auto&, auto*, auto* l) { l[kTarget] = 1; }, kInvalidArgs},
        {"span depth 0", [](auto&, auto*, auto* l) { l[kDepth] = 0; }, kInvalidArgs},
        {"span depth 9", [](auto&, auto*, auto* l) { l[kDepth] = 9; }, kInvalidArgs},
        {"a span from block 1 of its new array, past its end",
         [](auto&, auto*, auto* l) { putLe64(l + kSpans + kSpanStart, 1); }, kInvalidArgs},
        {"RAID 5 on two drives",
         [](auto&, auto*, auto* l) {
             l[kPrimary] = 5;
             l[kQualifier] = 3;
         },
         kInvalidArgs},
        {"RAID 1 reported as level 17 on two drives", [](auto&, auto*, auto* l) { l[kPrimary] = 17; },
         kInvalidArgs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an intact image, but the host is not restarted: that works because
        // a refused image changes nothing. A row accepted by mistake would also disturb the rows
        // after it.
        std::vector<uint8_t> image = mirrorImage();
        c.change(image, image.data() + kHeader, image.data() + kHeader + kArrayRecord);
        const std::string before = snapshot();
        EXPECT_EQ(send(kDcmdCfgAdd, 0, image), c.status);
        EXPECT_EQ(snapshot(), before);
    }
}

// A span over an existing array must miss the spans there; where it starts
// in the free space is its own: right where the used space ends it is packed
// (no offset), further on it keeps its start, and the configuration shows it
// there.
TEST_F(FwConfigChangesTest, ASpanOverAnExistingArrayGoesInItsFreeSpace) {
    const uint64_t half = model().drives[0].blocks / 2;
    // The shrunken drive fills blocks 0 to half - 1. A start at half - 1 therefore overlaps it by
    // one block, half is the first free block, and half + 1 leaves a gap of one. The offset -1
    // stands for packed.
    const struct {
        uint64_t start;
        uint8_t status;
        int64_t offset;
    } cases[] = {
        {0, kInvalidArgs, 0},
        {half - 1, kInvalidArgs, 0},
        {half, 0, -1},
        {half + 1, 0, static_cast<int64_t>(half + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // An accepted row leaves a third virtual drive with target 2 behind, which would make the
        // next row's image a duplicate.
        startPreset("default");
        std::vector<uint8_t> image = freeSpaceImage(model().arrays[0], c.start);
        const std::string before = snapshot();
        ASSERT_EQ(send(kDcmdCfgAdd, 0, image), c.status);
        if (c.status != 0) {
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        EXPECT_EQ(model().arrays.size(), 2u) << "no new array";
        ASSERT_EQ(model().virtualDrives.size(), 3u);
        EXPECT_EQ(model().virtualDrives[2].spans, (std::vector<uint32_t>{0}));
        EXPECT_EQ(model().virtualDrives[2].offset, c.offset);
        EXPECT_EQ(model().drives[0].state, static_cast<uint8_t>(DriveState::Online));
        const std::vector<uint8_t> shown = sim::composeConfiguration(model());
        // Two array records and two logical-drive records come before the new one: 32 + 2 * 288 +
        // 2 * 256 + 64 = 1184. The start is shown as a block number even for the packed drive,
        // whose offset is -1.
        EXPECT_EQ(getLe64(&shown[kHeader + 2 * kArrayRecord + 2 * kLdRecord + kSpans + kSpanStart]), c.start);
    }
}

TEST_F(FwConfigChangesTest, AnExistingArrayMustBeNamedWithItsOwnMembers) {
    sim::ArrayModel reordered = model().arrays[0];
    // The same two drives in the other order. The start at half() is one the test above accepts,
    // so the refusal comes from the order of the members.
    reordered.drives = {1, 0};
    std::vector<uint8_t> image = freeSpaceImage(reordered, half());
    const std::string before = snapshot();
    EXPECT_EQ(send(kDcmdCfgAdd, 0, image), kInvalidArgs);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FwConfigChangesTest, ClearingGivesEveryDriveBack) {
    std::vector<uint8_t> none;
    ASSERT_EQ(send(kDcmdCfgClear, 0, none), 0u);
    EXPECT_TRUE(model().virtualDrives.empty());
    EXPECT_TRUE(model().arrays.empty());
    EXPECT_TRUE(model().spares.empty());
    for (const sim::DriveModel& d : model().drives)
        EXPECT_EQ(d.state, static_cast<uint8_t>(DriveState::UnconfiguredGood)) << "drive " << d.id;
    EXPECT_EQ(model().events.back().description, "Configuration cleared");
}

TEST_F(FwConfigChangesTest, DeletingTakesTheReferenceWithItsSequenceNumber) {
    const uint16_t sequence = model().virtualDrives[0].sequence;
    std::vector<uint8_t> none;
    const std::string before = snapshot();
    // The reference has the target in the low 16 bits and the sequence number in the high 16:
    // target 0 with sequence 5 is 0x00050000. The sequence is one too high here; 0xFFFF + 1 loses
    // its carry in the shift and becomes 0, still a mismatch.
    EXPECT_EQ(send(kDcmdLdDelete, 0 | static_cast<uint32_t>(sequence + 1) << 16, none), kStale);
    EXPECT_EQ(send(kDcmdLdDelete, 7 | static_cast<uint32_t>(sequence) << 16, none), 0x0Cu) << "no such drive";
    EXPECT_EQ(snapshot(), before);

    ASSERT_EQ(send(kDcmdLdDelete, 0 | static_cast<uint32_t>(sequence) << 16, none), 0u);
    ASSERT_EQ(model().virtualDrives.size(), 1u);
    EXPECT_EQ(model().virtualDrives[0].target, 1u);
    ASSERT_EQ(model().arrays.size(), 1u) << "the array of the deleted drive goes with it";
    EXPECT_EQ(model().arrays[0].id, 1u);
    EXPECT_EQ(model().drives[0].state, static_cast<uint8_t>(DriveState::UnconfiguredGood));
    // Drive 2 is not a member of the deleted array, so it must not be released.
    EXPECT_EQ(model().drives[2].state, static_cast<uint8_t>(DriveState::Online));
    // The event is looked for anywhere in the log, so the test does not depend on what is logged
    // after it.
    const auto& events = model().events;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const sim::EventModel& e) { return e.description == "Deleted VD 00"; }));
}

}  // namespace
