// Configuration changes through the firmware data access on the simulated
// host: the images the additions compose (compared byte for byte with the
// layout of the configuration image), the first free target id, additions
// that the next run sees, clear, delete and spin-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/CbxData.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidCreators.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VdId.h"
#include "sim/os/SimAdapters.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::DriveState;
using Spans = ArrayList<ArrayList<PhysicalDevice*>*>;

// The configuration image as the documentation lays it out.
constexpr uint32_t kHeader = 32, kArrayRecord = 288, kLdRecord = 256;
constexpr uint32_t kStripe = 7;  // 64 KiB strips
// Clears the low 7 bits, which rounds a block count down to whole strips of 128 blocks: 937703088
// becomes 937703040, 48 blocks less.
constexpr uint64_t kMask = ~uint64_t{0} << kStripe;
constexpr uint64_t kSsdBlocks = 937703088, kHddBlocks = 3907029168;

// The composers hand over images that have to be returned with vxFree, so the default deleter of
// unique_ptr would be the wrong one.
struct FreeBlock {
    void operator()(uint8_t* p) const { vxFree(p); }
};
using Image = std::unique_ptr<uint8_t, FreeBlock>;

// The default host without drive coercion, with cache memory, and with four
// more unconfigured SSDs (8 to 11) beside 5 and 6.
void sixFreeSsds(sim::ControllerModel& c) {
    // Without coercion the expected sizes follow from the drive's block count and the strip mask
    // alone.
    c.coercion = 0;
    c.memoryMb = 512;
    // The new drives use slots 8 to 11, so the enclosure needs 12 slots.
    c.enclosures[0].slots = 12;
    for (uint16_t id = 8; id < 12; ++id) {
        // The copy of drive 5 gets its own id, slot, serial and SAS address. Drives are appended
        // in id order, because the tests use the id as index into the model's drives, as in
        // drives[8].
        sim::DriveModel d = c.drives[5];
        d.id = id;
        d.slot = static_cast<uint8_t>(id);
        d.serial += std::to_string(id);
        d.sasAddress += id;
        c.drives.push_back(d);
    }
}

class RmDataCbxConfigChangesTest : public vxtest::RaidTest {
protected:
    void run(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        startPreset("default", [&](sim::ControllerModel& c) {
            sixFreeSsds(c);
            if (change) change(c);
        });
        open();
    }
    void nextRun() {
        // Everything that refers to the old controllers goes before start releases them: the span
        // lists, the data access, the managers and the shared firmware data. Span lists and plans
        // made before this call must not be used after it.
        deleteSpans();
        delete data_;
        data_ = nullptr;
        RaidManager::deleteAll();
        CbxData::releaseAll();
        // A copy is needed because state() refers to the installed state, which start is about to
        // replace.
        const sim::HostState left = state();
        start(left);
        open();
    }
    void open() {
        registerRaidCreators();
        data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
        ASSERT_NE(data_, nullptr);
        ASSERT_EQ(data_->clearCache(), 0u);
    }
    void TearDown() override {
        // TearDown runs before the base destructor, so the data access is gone before its
        // controller is released.
        deleteSpans();
        delete data_;
    }
    void deleteSpans() {
        // Frees only the inner lists. The drives in them belong to the data access, and the outer
        // lists to owned_, which still hold the freed pointers and may only be destroyed.
        for (ArrayList<PhysicalDevice*>* span : spanLists_) delete span;
        spanLists_.clear();
    }

    // A list of spans of the drives with these ids (drives of the cache).
    Spans* spans(std::initializer_list<std::vector<uint16_t>> ids) {
        auto* list = new Spans(8);
        for (const std::vector<uint16_t>& span : ids) {
            auto* drives = new ArrayList<PhysicalDevice*>(4);
            // The list borrows the drive pointers, so it is valid only as long as the data access
            // keeps these drives.
            for (uint16_t id : span) drives->add(data_->getPd(id));
            list->add(drives);
            spanLists_.push_back(drives);
        }
        owned_.emplace_back(list);
        return list;
    }
    // A planner for a new drive on `spans`, its size the most they hold.
    std::unique_ptr<UnCfgdVdOnFreshPd> fresh(uint8_t level, Spans* spans) {
        std::unique_ptr<UnCfgdVdOnFreshPd> p(UnConfiguredVd::createOnFreshPds(controller()));
        p->setRaidLevel(level);
        p->setStripeSize(kStripe);
        p->setReadPolicy(0);
        p->setWritePolicy(0);
        p->setIoPolicy(0);
        p->setBadBbuPolicy(0);
        p->setDiskCachePolicy(1);
        p->setName("fast");
        p->setRecordByte26(6);
        p->setCreateFlags(8);
        *p->getSpanListRef() = spans;
        // The largest size depends on the level, strip size and spans, so it is asked for last. If
        // that fails the size stays unset and the plan is still returned, which suits the tests of
        // plans that must be refused.
        uint64_t max = 0;
        if (p->getMaxSize(&max) == 0) p->setSize(max);
        return p;
    }

    RmDataCbx* data_ = nullptr;
    std::vector<ArrayList<PhysicalDevice*>*> spanLists_;
    std::vector<std::unique_ptr<Spans>> owned_;
};

// Writes the fields every new logical-drive record has: target id `t`, the
// name "fast", cache policy `cache`, disk cache 1, optimal, and the level.
void putLd(uint8_t* ld, uint8_t t, uint8_t cache, uint8_t primary, uint8_t qualifier, uint8_t perSpan,
           uint8_t depth) {
    ld[0] = t;
    // Five bytes take in the terminating zero; the rest of the name field stays as the caller
    // zeroed it.
    std::memcpy(ld + 4, "fast", 5);
    // The same cache policy is expected in both byte 20 and byte 23.
    ld[20] = ld[23] = cache;
    ld[22] = 1;
    ld[32] = primary;
    ld[33] = qualifier;
    ld[35] = kStripe;
    ld[36] = perSpan;
    ld[37] = depth;
    ld[38] = 3;
}

TEST_F(RmDataCbxConfigChangesTest, AMirrorOnTwoFreshDrivesIsComposedByteForByte) {
    run();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(1, spans({{5, 6}}));
    uint8_t* composed = nullptr;
    ASSERT_EQ(data_->composeVdOnFreshPds(plan.get(), &composed), 0u);
    Image image(composed);

    const uint64_t size = kSsdBlocks & kMask;
    // The buffer of 32 + 288 + 256 = 576 bytes starts as zeros, so a byte not set below is
    // expected to be zero in the composed image too.
    std::vector<uint8_t> expected(kHeader + kArrayRecord + kLdRecord);
    uint8_t* e = expected.data();
    putLe32(e, kHeader + kArrayRecord + kLdRecord);
    putLe16(e + 4, 1);
    putLe16(e + 6, 288);
    putLe16(e + 8, 1);
    putLe16(e + 10, 256);
    putLe16(e + 14, 40);
    uint8_t* array = e + kHeader;
    putLe64(array, size);
    array[8] = 2;
    putLe16(array + 10, 2) /* after the existing arrays 0 and 1 */;
    for (uint16_t m = 0; m < 2; ++m) {
        // Member entries are 8 bytes each and start at byte 32 of the array record: drive 5 at 32,
        // drive 6 at 40. Each carries the drive's current sequence number beside its id.
        putLe16(array + 32 + 8 * m, static_cast<uint16_t>(5 + m));
        putLe16(array + 32 + 8 * m + 2, model().drives[5 + m].sequence);
        putLe16(array + 32 + 8 * m + 4, 0x18);
    }
    uint8_t* ld = array + kArrayRecord;
    // Read ahead, write back and cached I/O with cache memory present.
    putLd(ld, 2, 0x04 | 0x01 | 0x60, 1, 0, 2, 1);
    // These are the values that fresh() gave to setRecordByte26 and setCreateFlags, found again at
    // bytes 26 and 49.
    ld[26] = 6;
    ld[49] = 8;
    putLe64(ld + 64, 0);
    // A two-drive mirror holds the size of one drive, and each drive gives all of it, so the
    // extent equals size, 937703040 blocks.
    putLe64(ld + 64 + 8, 2 * size / 2);
    putLe16(ld + 64 + 16, 2);
    EXPECT_EQ(std::vector<uint8_t>(composed, composed + expected.size()), expected);

    VdIdCbx* id = nullptr;
    // Composing also leaves the chosen id in the plan. It is 2 because drives 0 and 1 exist.
    ASSERT_EQ(plan->getVdId(&id), 0u);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getTargetId(), 2u);
}

TEST_F(RmDataCbxConfigChangesTest, LevelsSpansAndArrayReferencesOfNewDrives) {
    run();
    struct Case {
        const char* name;
        uint8_t level;
        std::initializer_list<std::vector<uint16_t>> drives;
        uint8_t primary;
        uint8_t qualifier;
        std::vector<uint16_t> refs;
        uint64_t extent;
    };
    // Every extent in the table is blocks on one drive and comes to m. Four mirrored drives hold
    // 4m / 2 = 2m, times 2 copies over 4 drives is m; RAID 5 on three drives holds 2m over 2 data
    // drives, again m.
    const uint64_t m = kSsdBlocks & kMask;
    const Case cases[] = {
        {"RAID 1 on four drives", 1, {{5, 6, 8, 9}}, 17, 0, {2}, 2 * (4 * m / 2) / 4},
        {"RAID 10 of two spans", 32, {{5, 6}, {8, 9}}, 1, 0, {2, 3}, m},
        {"RAID 5 on three drives", 5, {{5, 6, 8}}, 5, 3, {2}, (2 * m) / 2},
        {"RAID 50 of two spans", 33, {{5, 6, 8}, {9, 10, 11}}, 5, 3, {2, 3}, m},
        {"RAID 0 on one drive", 0, {{5}}, 0, 0, {2}, m},
    };
    // Composing sends nothing to the firmware, so each case finds only the existing arrays 0 and 1
    // and its own references start at 2 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(c.level, spans(c.drives));
        uint8_t* composed = nullptr;
        ASSERT_EQ(data_->composeVdOnFreshPds(plan.get(), &composed), 0u);
        Image image(composed);
        const uint32_t arrays = static_cast<uint32_t>(c.refs.size());
        EXPECT_EQ(getLe32(composed), kHeader + kArrayRecord * arrays + kLdRecord);
        // The logical-drive record follows the last array record, so its place moves with the
        // number of spans: byte 320 for one, 608 for two.
        const uint8_t* ld = composed + kHeader + kArrayRecord * arrays;
        EXPECT_EQ(ld[32], c.primary);
        EXPECT_EQ(ld[33], c.qualifier);
        EXPECT_EQ(ld[34], 0u) << "no secondary level without SRL 3";
        EXPECT_EQ(ld[37], arrays);
        for (uint32_t k = 0; k < arrays; ++k) {
            EXPECT_EQ(getLe16(composed + kHeader + kArrayRecord * k + 10), c.refs[k]);
            // Span entries are 24 bytes each from byte 64 of the record, with the start block at
            // 0, the block count at 8 and the array reference at 16.
            const uint8_t* span = ld + 64 + 24 * k;
            EXPECT_EQ(getLe64(span), 0u) << "span " << k << " starts at block 0";
            EXPECT_EQ(getLe64(span + 8), c.extent) << "span " << k;
            EXPECT_EQ(getLe16(span + 16), c.refs[k]);
        }
    }
}

TEST_F(RmDataCbxConfigChangesTest, NewArraysSkipReferencesThatAreTaken) {
    // Drive 0 (the RAID 1 on array 0) was deleted: array 1 alone is left.
    run([](sim::ControllerModel& c) {
        c.virtualDrives.erase(c.virtualDrives.begin());
        c.arrays.erase(c.arrays.begin());
        // Drives 0 and 1 were the members of the erased array, so they have to become unconfigured
        // for the model to stay consistent.
        c.drives[0].state = c.drives[1].state = static_cast<uint8_t>(DriveState::UnconfiguredGood);
    });
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(1, spans({{5, 6}}));
    ASSERT_EQ(data_->addVdOnFreshPds(plan.get()), 0u);
    ASSERT_EQ(model().arrays.size(), 2u);
    EXPECT_EQ(model().arrays[1].id, 2u) << "not 1, the array count, which array 1 holds";
    EXPECT_EQ(model().arrays[0].drives, (std::vector<uint32_t>{2, 3, 4})) << "array 1 keeps its drives";
}

// The controller keeps target id 2 for a snapshot view (an SSD cache makes
// it keep such a list).
uint8_t viewOnTarget2(sim::FwRequest& r) {
    const uint8_t list[12] = {12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2};
    // The request may have room for less than the whole list, so the copy stops at the request's
    // own length.
    std::memcpy(r.data, list, std::min<uint32_t>(r.length, sizeof list));
    return 0;
}

TEST_F(RmDataCbxConfigChangesTest, TheTargetIdSkipsDrivesAndReservedIds) {
    run([](sim::ControllerModel& c) {
        c.ssdCacheSupported = true;
        c.maxSsdCacheGb = 512;
    });
    sim::SimHost::instance().firmwareOverrides().set(kDcmdLdQueryTargetIds, viewOnTarget2);
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(1, spans({{5, 6}}));
    uint8_t* composed = nullptr;
    ASSERT_EQ(data_->composeVdOnFreshPds(plan.get(), &composed), 0u);
    Image image(composed);
    // Ids 0 and 1 belong to virtual drives and 2 is reserved, so 3 is the first free one.
    EXPECT_EQ(composed[kHeader + kArrayRecord], 3u);
}

TEST_F(RmDataCbxConfigChangesTest, WithEveryTargetIdTakenNothingIsSent) {
    run([](sim::ControllerModel& c) {
        c.ssdCacheSupported = true;
        c.maxSsdCacheGb = 512;
        // With a limit of three only ids 0 to 2 exist. Two are in use and the third is reserved,
        // so the search ends without a result.
        c.maxVirtualDrives = 3;
    });
    sim::SimHost::instance().firmwareOverrides().set(kDcmdLdQueryTargetIds, viewOnTarget2);
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(1, spans({{5, 6}}));
    EXPECT_EQ(data_->addVdOnFreshPds(plan.get()), kFailed);
    EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
}

TEST_F(RmDataCbxConfigChangesTest, ComposersRefuseMoreSpansOrDrivesThanARecordHolds) {
    run();
    // An array record has room for (288 - 32) / 8 = 32 drives and a logical-drive record for (256
    // - 64) / 24 = 8 spans. Nine spans and 33 drives each go one past the limit; repeating the
    // same drives does not matter, as only the counts are tested.
    std::unique_ptr<UnCfgdVdOnFreshPd> nine =
        fresh(32, spans({{5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}}));
    std::unique_ptr<UnCfgdVdOnFreshPd> wide = fresh(0, spans({{5}}));
    // The span is lengthened after fresh() has set the size, so it is the composer that has to
    // notice the number of drives.
    ArrayList<PhysicalDevice*>* span = (*wide->getSpanListRef())->get(0);
    while (span->getCount() < 33) span->add(data_->getPd(6));
    for (UnCfgdVdOnFreshPd* plan : {nine.get(), wide.get()}) {
        uint8_t* composed = nullptr;
        EXPECT_EQ(data_->composeVdOnFreshPds(plan, &composed), kFailed);
        EXPECT_EQ(composed, nullptr) << "nothing built";
        EXPECT_EQ(data_->addVdOnFreshPds(plan), kFailed);
    }
    EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
}

TEST_F(RmDataCbxConfigChangesTest, AnAddedDriveIsThereForTheNextRun) {
    run();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan = fresh(1, spans({{5, 6}}));
    ASSERT_EQ(data_->addVdOnFreshPds(plan.get()), 0u);
    // The plan was made for the current controller, which nextRun releases.
    plan.reset();
    nextRun();
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    EXPECT_EQ(model().virtualDrives[2].target, 2u);
    EXPECT_EQ(model().virtualDrives[2].name, "fast");
    RmCfg* cfg = nullptr;
    ASSERT_EQ(data_->getConfig(&cfg), 0u);
    // The caller owns the configuration. It is destroyed at the end of the body, before TearDown
    // deletes the data access that keeps its drives.
    std::unique_ptr<RmCfg> owned(cfg);
    EXPECT_EQ(cfg->getVdList()->getCount(), 3u);
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(DriveState::Online));
}

TEST_F(RmDataCbxConfigChangesTest, ARaid5InTheFreeSpaceOfItsDiskGroup) {
    // The RAID 5 of drives 2 to 4 takes half of each.
    run([](sim::ControllerModel& c) { c.virtualDrives[1].blocks = kHddBlocks; });
    RmCfg* cfg = nullptr;
    ASSERT_EQ(data_->getConfig(&cfg), 0u);
    std::unique_ptr<RmCfg> owned(cfg);
    Array* array = cfg->getArrayList()->get(1);
    DiskGroup* group = nullptr;
    ASSERT_EQ(array->getDiskGroup(&group), 0u);
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    ASSERT_EQ(array->getFreeSpaceList(&free), 0u);
    // The list and the segment in it are owned separately, since deleting a list leaves its
    // elements alive. The plan only borrows the segment, which is declared first and so outlives
    // it.
    std::unique_ptr<ArrayList<ArraySpaceInfo*>> freeOwned(free);
    ASSERT_EQ(free->getCount(), 1u);
    std::unique_ptr<ArraySpaceInfo> segment(free->get(0));
    EXPECT_EQ(segment->getStartBlock(), kHddBlocks / 2);

    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnConfiguredVd::createOnFreeSpace(controller(), group));
    plan->setRaidLevel(5);
    plan->setStripeSize(kStripe);
    plan->setName("fast");
    plan->setRecordByte26(254);
    plan->setFreeSpace(segment.get());
    uint64_t max = 0;
    // The level, strip size and free segment have to be set before this, as the largest size is
    // worked out from them.
    ASSERT_EQ(plan->getMaxSize(&max), 0u);
    plan->setSize(max);
    uint8_t* composed = nullptr;
    ASSERT_EQ(data_->composeVdOnFreeSpace(plan.get(), &composed), 0u);
    Image image(composed);
    // The image repeats the record of the existing array, under its own reference, so that the new
    // drive's span can name it.
    const uint8_t* record = composed + kHeader;
    EXPECT_EQ(getLe16(record + 10), 1u) << "the disk group's own array";
    EXPECT_EQ(record[8], 3u);
    EXPECT_EQ(getLe64(record), kHddBlocks) << "the array's size, not the segment's";
    for (uint16_t m = 0; m < 3; ++m) EXPECT_EQ(getLe16(record + 32 + 8 * m), 2u + m);
    const uint8_t* ld = record + kArrayRecord;
    EXPECT_EQ(ld[0], 2u);
    EXPECT_EQ(ld[32], 5u);
    EXPECT_EQ(ld[33], 3u);
    EXPECT_EQ(ld[36], 3u);
    EXPECT_EQ(ld[26], 254u);
    EXPECT_EQ(getLe64(ld + 64), kHddBlocks / 2) << "the segment's start";
    EXPECT_EQ(getLe64(ld + 64 + 8), max / 2) << "the share over the two data drives";

    // The composed image above was only inspected and nothing was sent. This call makes the
    // change, and the array count below stays at 2 because no new array is needed.
    ASSERT_EQ(data_->addVdOnFreeSpace(plan.get()), 0u);
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    EXPECT_EQ(model().virtualDrives[2].spans, (std::vector<uint32_t>{1}));
    EXPECT_EQ(model().arrays.size(), 2u);
}

// The RAID 5 of drives 2 to 4 takes the second half of each, at an offset:
// the first half is free space before it. A new drive made there through
// the product keeps its place; offsets that would make drives overlap or run
// past their array are refused and change nothing.
TEST_F(RmDataCbxConfigChangesTest, AnOffsetLeavesFreeSpaceBeforeAVirtualDrive) {
    // Half a drive is 1953514584 blocks. The RAID 5 uses that much on each member, so from this
    // offset it ends exactly at the last block.
    constexpr uint64_t kHalf = kHddBlocks / 2;
    const sim::EntityKind* vds = sim::SimEntityKinds::find("vd");
    run([](sim::ControllerModel& c) { c.virtualDrives[1].blocks = kHddBlocks; });
    std::string why;
    ASSERT_TRUE(vds->set(state(), "1", {"offset=" + std::to_string(kHalf)}, false, why)) << why;
    // The offset was changed in the model behind the product's back, so a new run is started to
    // read the configuration afresh.
    nextRun();
    RmCfg* cfg = nullptr;
    ASSERT_EQ(data_->getConfig(&cfg), 0u);
    std::unique_ptr<RmCfg> owned(cfg);
    Array* array = cfg->getArrayList()->get(1);
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    ASSERT_EQ(array->getFreeSpaceList(&free), 0u);
    std::unique_ptr<ArrayList<ArraySpaceInfo*>> freeOwned(free);
    ASSERT_EQ(free->getCount(), 1u);
    std::unique_ptr<ArraySpaceInfo> segment(free->get(0));
    EXPECT_EQ(segment->getStartBlock(), 0u);
    EXPECT_EQ(segment->getBlockCount(), kHalf);

    DiskGroup* group = nullptr;
    ASSERT_EQ(array->getDiskGroup(&group), 0u);
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnConfiguredVd::createOnFreeSpace(controller(), group));
    plan->setRaidLevel(5);
    plan->setStripeSize(kStripe);
    plan->setName("gap");
    plan->setFreeSpace(segment.get());
    uint64_t max = 0;
    ASSERT_EQ(plan->getMaxSize(&max), 0u);
    plan->setSize(max);
    ASSERT_EQ(data_->addVdOnFreeSpace(plan.get()), 0u);
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    EXPECT_EQ(model().virtualDrives[2].offset, 0) << "placed before the drive listed ahead of it";

    // Both offsets are wrong by a single block. Drive 1 ends exactly at the array's end, so one
    // block later passes it; drive 2 starting one block before kHalf reaches into drive 1.
    struct Refused {
        const char* vd;
        uint64_t offset;
        const char* clash;
    } const refused[] = {
        {"1", kHalf + 1, "past the end of array 1"},
        {"2", kHalf - 1, "would overlap virtual drive 1"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.clash);
        EXPECT_FALSE(vds->set(state(), r.vd, {"offset=" + std::to_string(r.offset)}, false, why));
        EXPECT_NE(why.find(r.clash), std::string::npos) << why;
        // A refused change must leave both drives where they were, including the one it did not
        // name.
        EXPECT_EQ(model().virtualDrives[1].offset, static_cast<int64_t>(kHalf));
        EXPECT_EQ(model().virtualDrives[2].offset, 0);
    }
}

TEST_F(RmDataCbxConfigChangesTest, TheCachePolicyFollowsThePlannerAndTheCacheMemory) {
    struct Case {
        bool memory;
        uint8_t read, write, io, badBbu;
        uint8_t expected;
    };
    // The first two rows differ only in cache memory: without it 0x65 shrinks to 0x04, so 0x61
    // depends on the memory. The sixth row differs from the first only in the bad BBU policy,
    // which adds 0x10 and gives 0x75.
    const Case cases[] = {
        {true, 0, 0, 0, 0, 0x65}, {false, 0, 0, 0, 0, 0x04}, {true, 1, 1, 1, 0, 0x0C},
        {true, 2, 3, 0, 0, 0x71}, {false, 2, 3, 1, 1, 0x11}, {true, 0, 0, 0, 1, 0x75},
        {true, 2, 2, 2, 2, 0x00},
    };
    run();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "memory " << c.memory << " read " << int(c.read) << " write " << int(c.write)
                     << " io " << int(c.io) << " bad bbu " << int(c.badBbu));
        // The memory size is changed on the running host, so the composer has to go by the present
        // value and not by the one at the start.
        model().memoryMb = c.memory ? 512 : 0;
        std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnConfiguredVd::createOnFreshPds(controller()));
        plan->setReadPolicy(c.read);
        plan->setWritePolicy(c.write);
        plan->setIoPolicy(c.io);
        plan->setBadBbuPolicy(c.badBbu);
        // The start value is none of the expected policies, so a result that was never written
        // cannot pass.
        uint8_t policy = 0xEE;
        ASSERT_EQ(data_->composeCachePolicy(plan.get(), &policy), 0u);
        EXPECT_EQ(policy, c.expected);
    }
}

TEST_F(RmDataCbxConfigChangesTest, ClearSendsTheForceFlag) {
    run();
    EXPECT_EQ(data_->clearConfig(0), 0u);
    EXPECT_TRUE(model().virtualDrives.empty());
    EXPECT_EQ(data_->clearConfig(1), 0u);
    // The flag travels in mailbox word 0. The second clear is sent although the first one already
    // removed every virtual drive.
    EXPECT_EQ(mailboxes(kDcmdCfgClear), (std::vector<uint32_t>{0, 1}));
}

TEST_F(RmDataCbxConfigChangesTest, DeleteNamesTheDriveByItsListedReference) {
    run();
    // Target 9 is not in the drive list, so there is no reference to send and the call fails
    // before reaching the firmware.
    VdIdCbx missing(0, 9, 0);
    EXPECT_EQ(data_->deleteVirtualDisk(&missing, 0, 0), kFailed);
    EXPECT_EQ(sent(kDcmdLdDelete), 0u);

    // The list was read before the drive changed: its reference is stale.
    VdIdCbx first(0, 0, 0);
    const uint16_t listed = model().virtualDrives[0].sequence;
    model().virtualDrives[0].sequence = static_cast<uint16_t>(listed + 1);
    EXPECT_EQ(data_->deleteVirtualDisk(&first, 0, 0), 0x67u);
    EXPECT_EQ(model().virtualDrives.size(), 2u);
    // The high half of the mailbox word is the sequence number from the earlier list, not the
    // raised one. That mismatch makes the firmware answer 0x67 and keep both drives.
    EXPECT_EQ(mailboxes(kDcmdLdDelete), (std::vector<uint32_t>{static_cast<uint32_t>(listed) << 16}));

    // Clearing the cache makes the next delete read the list again, so it sends the current
    // sequence number and succeeds.
    ASSERT_EQ(data_->clearCache(), 0u);
    EXPECT_EQ(data_->deleteVirtualDisk(&first, 1, 0), 0u);
    ASSERT_EQ(model().virtualDrives.size(), 1u);
    EXPECT_EQ(model().virtualDrives[0].target, 1u);
}

TEST_F(RmDataCbxConfigChangesTest, OnlySpunDownDrivesAreSpunUp) {
    run();
    Spans* lists = spans({{5, 6}, {8}});
    uint32_t result = 0;
    // Starting from 99 shows that the count is written even when no drive has to be spun up.
    uint32_t count = 99;
    EXPECT_EQ(data_->spinUpDrives(lists, &result, &count), 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(sent(kDcmdPdSpinUp), 0u) << "every drive spins";

    model().drives[6].spunDown = true;
    model().drives[8].spunDown = true;
    // The data access has to read the drives again to see the change, and the lists are rebuilt
    // because the old ones hold drives from before the clearing.
    ASSERT_EQ(data_->clearCache(), 0u);
    lists = spans({{5, 6}, {8}});
    EXPECT_EQ(data_->spinUpDrives(lists, &result, &count), 0u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(result, 2u);
    // Drives 6 and 8 are collected and drive 5 is left out. The command has 10 bytes plus 2 for
    // each drive, 14 here.
    EXPECT_EQ(lengths(kDcmdPdSpinUp), (std::vector<uint32_t>{10 + 2 * 2}));
    EXPECT_FALSE(model().drives[6].spunDown);
}

TEST_F(RmDataCbxConfigChangesTest, AFailedSpinUpIsSentAgainWhateverTheNextListsAre) {
    run([](sim::ControllerModel& c) { c.drives[5].spunDown = c.drives[6].spunDown = true; });
    uint32_t result = 0;
    uint32_t count = 0;
    // The fault lasts for one command, so the repeated command further down succeeds.
    failWith(kDcmdPdSpinUp, 0x2D);
    EXPECT_EQ(data_->spinUpDrives(spans({{5, 6}}), &result, &count), 0x2Du);
    EXPECT_EQ(count, 2u);
    count = 77;
    // An empty list collects nothing, so a command sent with it can only come from the drives kept
    // after the failure.
    Spans none(1);
    EXPECT_EQ(data_->spinUpDrives(&none, &result, &count), 0u);
    EXPECT_EQ(count, 77u) << "not collected again";
    EXPECT_EQ(lengths(kDcmdPdSpinUp), (std::vector<uint32_t>{14, 14}));
    EXPECT_FALSE(model().drives[5].spunDown);
    // The success emptied the pending drives, so this third call has nothing to send and the total
    // stays at two.
    EXPECT_EQ(data_->spinUpDrives(&none, &result, &count), 0u);
    EXPECT_EQ(sent(kDcmdPdSpinUp), 2u) << "nothing pending after the success";
}

TEST_F(RmDataCbxConfigChangesTest, EachControllerKeepsItsOwnPendingSpinUps) {
    sim::HostState host;
    ASSERT_TRUE(sim::SimPresets::build("default", host));
    host.controllers[0].drives[5].spunDown = host.controllers[0].drives[6].spunDown = true;
    sim::ControllerModel second = sim::SimPresets::makeController(1, 5, 0, 0);
    // Both controllers get the same enclosures and drives, so ids 5 and 6 exist on each. Drive 6
    // spins on the second one, which makes the expected counts differ: 2 and 1.
    second.enclosures = host.controllers[0].enclosures;
    second.drives = host.controllers[0].drives;
    second.drives[6].spunDown = false;
    host.controllers.push_back(second);
    host.adapters.push_back(sim::SimAdapters::forController(host.controllers.back()));
    start(host);
    registerRaidCreators();
    // These two replace data_, which stays null in this test. They are destroyed at the end of the
    // body, before the fixture releases the controllers.
    std::unique_ptr<RmDataCbx> first(static_cast<RmDataCbx*>(RmDataCbx::create(controller(0))));
    std::unique_ptr<RmDataCbx> other(static_cast<RmDataCbx*>(RmDataCbx::create(controller(1))));
    ASSERT_TRUE(first && other);
    ASSERT_EQ(first->clearCache(), 0u);
    ASSERT_EQ(other->clearCache(), 0u);

    uint32_t result = 0;
    uint32_t count = 0;
    auto* drives = new ArrayList<PhysicalDevice*>(2);
    // Handing the list to spanLists_ lets TearDown free it, also when an ASSERT ends the test
    // early.
    spanLists_.push_back(drives);
    drives->add(first->getPd(5));
    drives->add(first->getPd(6));
    Spans firstLists(1);
    firstLists.add(drives);
    // The single fault is used up by the first controller's command, so its drives 5 and 6 stay
    // pending and the second controller's command gets through.
    failWith(kDcmdPdSpinUp, 0x2D);
    ASSERT_EQ(first->spinUpDrives(&firstLists, &result, &count), 0x2Du);

    auto* otherDrives = new ArrayList<PhysicalDevice*>(2);
    spanLists_.push_back(otherDrives);
    otherDrives->add(other->getPd(5));
    otherDrives->add(other->getPd(6));
    Spans otherLists(1);
    otherLists.add(otherDrives);
    EXPECT_EQ(other->spinUpDrives(&otherLists, &result, &count), 0u);
    EXPECT_EQ(count, 1u) << "its own spun-down drive, not the first controller's two";
    // The second length is 10 + 2 * 1 = 12. Pending drives shared between controllers would have
    // made it 14 again.
    EXPECT_EQ(lengths(kDcmdPdSpinUp), (std::vector<uint32_t>{14, 12}));
    EXPECT_FALSE(model(1).drives[5].spunDown);
    EXPECT_TRUE(model(0).drives[5].spunDown) << "the other controller's drives stay pending";
}

}  // namespace
