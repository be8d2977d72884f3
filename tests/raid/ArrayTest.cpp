// Arrays over stand-in drives and virtual drives: the segments the virtual
// drives occupy and the free space between them, the usable size of a
// segment, the questions asked of the members, and the array's text.
#include "raid/Array.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/ByteOrder.h"
#include "core/CBFunctor.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/ArrayId.h"
#include "raid/CbxListFormats.h"
#include "raid/ConfigDoubles.h"
#include "raid/DiskGroup.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"

namespace {

using vxtest::PdFacts;
using vxtest::VdFacts;

constexpr int kFree = -1;

// One expected or measured stretch of the array, in blocks per member. The drive is kept as an
// index because the tables are written before any virtual drive object exists.
struct Segment {
    uint64_t start;
    uint64_t blocks;
    int vd;  // index into the array's virtual drives, kFree for free space
};

// An adapter whose capability query fails with a firmware status.
class CapabilityFails : public AdapterDataCbx {
public:
    using AdapterDataCbx::AdapterDataCbx;
    // The status differs from kFailed, so a test can tell whether the query's own status reaches
    // the caller or is replaced by a general failure.
    uint32_t getSrl3Supported(uint8_t*) override { return 0x2D; }
};

class ArrayTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default");
        // The space computation reaches the adapter's capabilities through RaidManager, which
        // builds its data from this creator; without it getSpaceList fails.
        RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<>));
    }
    // The members are freed here and not in a TearDown, so every test of the fixture is covered,
    // including those that call reset() between rows.
    ~ArrayTest() override { reset(); }

    // Forgets the array, its members and its virtual drives (a table's next row).
    void reset() {
        // The array goes first, while the drives it points to still exist. It does not delete
        // them, so the fixture does. Clearing the pointer and both vectors lets reset() run again,
        // as it does at the start of a row and in the destructor.
        delete array_;
        array_ = nullptr;
        for (PhysicalDevice* pd : pds_) delete pd;
        for (VirtualDisk* vd : vds_) delete vd;
        pds_.clear();
        vds_.clear();
    }

    // An array with reference `ref`, `size` blocks per member and the
    // members given; without record it is an array the configuration names
    // but does not hold.
    ArrayHmg* makeArray(uint64_t size, const std::vector<PdFacts>& members, bool withRecord = true,
                        uint16_t ref = 5) {
        // The record lives in the fixture and is overwritten by each call, so one array at a time
        // is valid; call reset() before making another. The values are written even when
        // withRecord is false, but then the array is not given them.
        putLe64(record_.data() + cbxarray::kBlocks, size);
        putLe16(record_.data() + cbxarray::kArrayRef, ref);
        auto* data = new ArrayDataCbx(controller(), new ArrayIdCbx(ref));
        if (withRecord) data->setRecord(record_.data());
        // The array takes ownership of the data object, which is why reset() does not delete it.
        array_ = new ArrayHmg(data, controller());
        for (const PdFacts& facts : members) {
            pds_.push_back(vxtest::makePd(facts));
            array_->addPd(pds_.back());
        }
        return array_;
    }
    std::vector<PdFacts> drives(size_t count, uint64_t coercedSize = 1000) {
        std::vector<PdFacts> list;
        // Ids run from 0 upwards and the sizes are equal; the remaining facts keep their defaults,
        // which describe a present, readable drive that is not foreign.
        for (size_t i = 0; i < count; ++i) list.push_back({static_cast<uint16_t>(i), coercedSize});
        return list;
    }
    VirtualDisk* addVd(const VdFacts& facts) {
        vds_.push_back(vxtest::makeVd(facts));
        // The order of these calls is the order of the array's list, and the position in vds_ is
        // the index that a Segment refers to.
        array_->addVd(vds_.back());
        return vds_.back();
    }

    // Consumes the list: it deletes the entries and the list itself, so the caller must not touch
    // the pointer afterwards.
    std::vector<Segment> segmentsOf(ArrayList<ArraySpaceInfo*>* list) {
        std::vector<Segment> out;
        for (uint8_t i = 0; i < list->getCount(); ++i) {
            const ArraySpaceInfo* s = list->get(i);
            // The index stays at kFree unless the segment's drive is one the fixture added, so a
            // segment without a drive counts as free space.
            int index = kFree;
            for (size_t v = 0; v < vds_.size(); ++v)
                if (vds_[v] == s->getVd()) index = static_cast<int>(v);
            out.push_back({s->getStartBlock(), s->getBlockCount(), index});
            delete s;
        }
        delete list;
        return out;
    }

    std::array<uint8_t, cbxcfg::kArraySize> record_{};
    ArrayHmg* array_ = nullptr;
    std::vector<PhysicalDevice*> pds_;
    std::vector<VirtualDisk*> vds_;
};

// Needed for comparing vectors of segments with EXPECT_EQ; PrintTo below makes a mismatch readable
// in the test's output.
bool operator==(const Segment& a, const Segment& b) {
    return a.start == b.start && a.blocks == b.blocks && a.vd == b.vd;
}
void PrintTo(const Segment& s, std::ostream* os) {
    *os << "{" << s.start << ", " << s.blocks << ", " << s.vd << "}";
}

// ---- segments ------------------------------------------------------------------------

struct SpaceCase {
    const char* name;
    size_t members;
    // Blocks per member, not the sum over the members.
    uint64_t arraySize;
    std::vector<VdFacts> vds;  // in the array's list order
    std::vector<Segment> expected;
};

// The extent on each member is the drive's size divided by its data drives. RAID 5 on four drives:
// 1500 / 3 = 500. RAID 6 on five: 1500 / 3 = 500. RAID 1 keeps its size.
TEST_F(ArrayTest, SpaceListGivesTheSegmentsInBlockOrder) {
    const SpaceCase cases[] = {
        {"one RAID 5 drive, free space after it",
         4,
         1000,
         {{5, 0, 4, 1, 1500, 0}},
         {{0, 500, 0}, {500, 500, kFree}}},
        {"two drives out of order with a gap between them",
         2,
         1000,
         {{1, 0, 2, 1, 200, 600}, {1, 0, 2, 1, 300, 0}},
         {{0, 300, 1}, {300, 300, kFree}, {600, 200, 0}, {800, 200, kFree}}},
        {"a spanned drive alone: its start and its whole size",
         2,
         1000,
         {{1, 3, 2, 2, 2000, 100}},
         {{100, 2000, 0}}},
        {"RAID 10 of depth 2 sharing the array",
         2,
         3000,
         {{1, 3, 2, 2, 2000, 0}, {0, 0, 2, 1, 1000, 1000}},
         {{0, 1000, 0}, {1000, 500, 1}, {1500, 1500, kFree}}},
        {"RAID 1 filling the array", 2, 1000, {{1, 0, 2, 1, 1000, 0}}, {{0, 1000, 0}}},
        {"RAID 6 on five drives", 5, 1000, {{6, 0, 5, 1, 1500, 0}}, {{0, 500, 0}, {500, 500, kFree}}},
    };
    // In the second row the drive added first starts at 600 and the other at 0, so the result must
    // be sorted by start block. The gap runs from 300 to 600, and the tail from 800 to the array's
    // end at 1000.
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeArray(c.arraySize, drives(c.members));
        for (const VdFacts& v : c.vds) addVd(v);
        ArrayList<ArraySpaceInfo*>* list = nullptr;
        // A spanned drive alone reports 2000 blocks undivided, with no free segment, although the
        // array has 1000 per member. Once another drive shares the array, 2000 is divided by the
        // depth of 2 to give 1000, and the RAID 0 drive's 1000 / 2 = 500 follows it.
        ASSERT_EQ(array_->getSpaceList(&list), 0u);
        EXPECT_EQ(segmentsOf(list), c.expected);
    }
}

struct RefusedCase {
    const char* name;
    VdFacts vd;
};

// Levels the computation does not know, and divisors no firmware reports,
// fail the whole list instead of giving a wrong or undefined extent.
TEST_F(ArrayTest, SpaceListRefusesWhatItCannotMeasure) {
    // RAID 5 divides by drives minus one and RAID 6 by drives minus two, so one and two drives
    // would divide by zero, as would no drives or a depth of 0. The last row fails on reading the
    // start block.
    const RefusedCase cases[] = {
        {"unsupported level", {35, 0, 2, 1, 1000, 0}},     {"span depth 0", {0, 0, 2, 0, 1000, 0}},
        {"RAID 0 without drives", {0, 0, 0, 1, 1000, 0}},  {"RAID 1 without drives", {1, 0, 0, 1, 1000, 0}},
        {"RAID 5 on one drive", {5, 0, 1, 1, 1000, 0}},    {"RAID 6 on two drives", {6, 0, 2, 1, 1000, 0}},
        {"unreadable start", {0, 0, 2, 1, 1000, 0, 0x0C}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The array has two members in every row; the counts under test come from the virtual
        // drive's own facts.
        makeArray(4000, drives(2));
        addVd(c.vd);
        ArrayList<ArraySpaceInfo*>* list = nullptr;
        // Even the unreadable start, which carries status 0x0C, comes back as the general kFailed,
        // and the output pointer stays null so there is nothing to free.
        EXPECT_EQ(array_->getSpaceList(&list), kFailed);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(array_->getFreeSpaceList(&list), kFailed);
    }
}

// The computation asks the controller's capabilities for every virtual
// drive: a controller that cannot answer fails it.
TEST_F(ArrayTest, SpaceListNeedsTheControllersCapabilities) {
    makeArray(1000, drives(2));
    addVd({1, 0, 2, 1, 100, 0});
    // The order matters: the request must come before the clear, or a later first request would
    // fill the factory again. With the manager deleted and the factory empty, getSpaceList finds
    // no way to build a new one.
    RaidManager::getInstance(controller());  // the first request fills the factories
    RaidManager::deleteAll();
    RmDataFactory::getInstance()->clear();
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    EXPECT_EQ(array_->getSpaceList(&list), kFailed);  // no RAID manager at all
    EXPECT_EQ(list, nullptr);

    RmDataFactory::getInstance()->registerCreator(
        makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<CapabilityFails>));
    // Here a manager exists and its query fails, so the query's own status is returned instead of
    // kFailed.
    EXPECT_EQ(array_->getSpaceList(&list), 0x2Du);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ArrayTest, VirtualDrivesPerArrayComeFromTheController) {
    makeArray(1000, drives(2));
    // A controller that reports 0 gives no limit of its own, and the answer falls back to 16.
    for (uint8_t limit : {8, 0}) {
        model().maxVdsPerArray = limit;
        RaidManager::deleteAll();  // a fresh adapter reads the information again
        uint8_t most = 0;
        ASSERT_EQ(array_->getMaxVdsPerArray(&most), 0u);
        EXPECT_EQ(most, limit == 0 ? 16 : limit);
    }
}

TEST_F(ArrayTest, FreeSpaceListKeepsOnlyTheFreeSegments) {
    makeArray(1000, drives(2));
    addVd({1, 0, 2, 1, 200, 600});
    addVd({1, 0, 2, 1, 300, 0});
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    // These are the same drives as in the gap row of the segment table: blocks 0 to 300 and 600 to
    // 800 are taken, so 300 and 200 blocks remain.
    ASSERT_EQ(array_->getFreeSpaceList(&list), 0u);
    EXPECT_EQ(segmentsOf(list), (std::vector<Segment>{{300, 300, kFree}, {800, 200, kFree}}));
}

TEST_F(ArrayTest, AFullArrayHasNoFreeSpace) {
    makeArray(1000, drives(2));
    addVd({1, 0, 2, 1, 1000, 0});
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    // A full array has a status of its own, distinct from kFailed, so a caller can tell "no room"
    // from "could not be measured". No empty list is handed out.
    EXPECT_EQ(array_->getFreeSpaceList(&list), 0x1Au);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ArrayTest, WithoutRecordOrVirtualDrivesNothingIsMeasured) {
    // The drives and the virtual drive are really added; the missing record alone is what makes
    // the calls below fail.
    makeArray(1000, drives(2), false);
    addVd({1, 0, 2, 1, 100, 0});
    uint8_t missing = 0;
    ASSERT_EQ(array_->isMissing(&missing), 0u);
    EXPECT_EQ(missing, 1);
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    uint64_t size = 0;
    uint16_t ref = 0;
    ArrayList<PhysicalDevice*>* members = nullptr;
    EXPECT_EQ(array_->getSpaceList(&list), kFailed);
    EXPECT_EQ(array_->getFreeSpaceList(&list), kFailed);
    EXPECT_EQ(array_->getSize(&size), kFailed);
    EXPECT_EQ(array_->getArrayRef(&ref), kFailed);
    // The members are refused as well, although two were added.
    EXPECT_EQ(array_->getPdList(&members), kFailed);
    EXPECT_EQ(array_->getMinPdCoercedSize(&size), kFailed);

    reset();
    makeArray(1000, drives(2));
    // With the record back but no virtual drive, the space still cannot be listed: an array
    // without a virtual drive list is a failure, not one large free segment. The members can be
    // read again.
    EXPECT_EQ(array_->getSpaceList(&list), kFailed);  // no virtual drive list at all
    ASSERT_EQ(array_->getPdList(&members), 0u);
    EXPECT_EQ(members->getCount(), 2);
}

// ---- usable size and redundancy --------------------------------------------------------

struct UsableCase {
    uint8_t level;
    size_t members;
    uint32_t status;
    uint64_t usable;  // for 500 blocks per drive
    uint8_t redundant;
};

TEST_F(ArrayTest, UsableSizeFollowsTheLevelOfTheFirstVirtualDrive) {
    // With 500 blocks per drive, RAID 0 on four gives 4 x 500 = 2000, RAID 1 gives 500, RAID 5 on
    // four gives 3 x 500 = 1500, and RAID 6 on five also gives 3 x 500 = 1500. Redundancy depends
    // on the level alone, so RAID 5 on one drive still reports 1 while its size is refused.
    const UsableCase cases[] = {
        {0, 4, 0, 2000, 0},     {1, 2, 0, 500, 1},     {5, 4, 0, 1500, 1},    {6, 5, 0, 1500, 1},
        {35, 4, kFailed, 0, 0}, {0, 0, kFailed, 0, 0}, {5, 1, kFailed, 0, 1}, {6, 2, kFailed, 0, 1},
    };
    // The segment has no drive, so the level must come from the array's first virtual drive. Its
    // start of 100 has no effect on the result.
    const ArraySpaceInfo segment(100, 500, nullptr);
    for (const UsableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int{c.level} << ", " << c.members << " drives");
        reset();
        makeArray(1000, drives(c.members));
        addVd({c.level, 0, static_cast<uint8_t>(c.members), 1, 100, 0});
        uint64_t usable = 0;
        EXPECT_EQ(array_->getUsableSize(&segment, &usable), c.status);
        EXPECT_EQ(usable, c.usable);
        // Starts at a value that is neither answer, so a call that succeeds without writing the
        // flag is noticed.
        uint8_t redundant = 9;
        ASSERT_EQ(array_->isRedundant(&redundant), 0u);
        EXPECT_EQ(redundant, c.redundant);
    }
    reset();
    makeArray(1000, drives(2));
    uint64_t usable = 0;
    uint8_t redundant = 0;
    EXPECT_EQ(array_->getUsableSize(&segment, &usable), kFailed);  // no virtual drive to take a level from
    EXPECT_EQ(array_->isRedundant(&redundant), kFailed);
}

// ---- members -----------------------------------------------------------------------------

struct MemberCase {
    const char* name;
    std::vector<PdFacts> members;
    uint32_t sizeStatus;
    uint64_t smallest;
    uint32_t foreignStatus;
    uint8_t foreign;
};

TEST_F(ArrayTest, MembersThatAreNotPresentAreLeftOut) {
    // With no member present the size is 0 and the status is success, so a caller must treat 0 as
    // "no size". A foreign drive that is gone does not make the array foreign.
    const MemberCase cases[] = {
        {"all present", {{0, 900}, {1, 700}, {2, 800}}, 0, 700, 0, 0},
        {"the smallest is gone", {{0, 900}, {1, 100, 1}, {2, 800}}, 0, 800, 0, 0},
        {"none present", {{0, 900, 1}, {1, 700, 1}}, 0, 0, 0, 0},
        {"foreign but gone", {{0, 900, 1, 1}, {1, 700}}, 0, 700, 0, 0},
        {"a present foreign member", {{0, 900}, {1, 700, 0, 1}}, 0, 700, 0, 1},
        {"unreadable size", {{0, 900}, {1, 700, 0, 0, 0x0C}}, 0x0C, 0, 0, 0},
        {"unreadable flag", {{0, 900, 0, 0, 0, 0x0C}}, 0, 900, 0x0C, 0},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeArray(1000, c.members);
        uint64_t smallest = 0;
        EXPECT_EQ(array_->getMinPdCoercedSize(&smallest), c.sizeStatus);
        // In the unreadable row the first member's 900 has already been seen, yet the output stays
        // 0: a partial minimum is not handed out.
        EXPECT_EQ(smallest, c.smallest);
        uint8_t foreign = 0;
        EXPECT_EQ(array_->hasForeignPd(&foreign), c.foreignStatus);
        EXPECT_EQ(foreign, c.foreign);
    }
}

// With no member present there is no size to give the array: it is refused
// before anything reaches the firmware (the array has no controller here).
TEST_F(ArrayTest, ResizingWithoutAPresentMemberIsRefused) {
    makeArray(1000, {{0, 900, 1}});
    EXPECT_EQ(array_->resizeToSmallestPd(), kFailed);
    // The size held by the array must be unchanged, which shows that the 0 from the member search
    // was not stored.
    uint64_t size = 0;
    ASSERT_EQ(array_->getSize(&size), 0u);
    EXPECT_EQ(size, 1000u);
}

// ---- links and text ----------------------------------------------------------------------

TEST_F(ArrayTest, TextCountsMembersVirtualDrivesAndSpares) {
    makeArray(1000, drives(2), true, 0x1C);
    addVd({1, 0, 2, 1, 100, 0});
    EXPECT_STREQ(
        array_->toString().c_str(),
        "Span Reference: 0x1c\nNumber of PDs: 2\nNumber of VDs: 1\nNumber of dedicated Hotspares: 0\n");

    // This array has no record, so the reference in its text comes from the id object. The text
    // still prints it, padded to two digits, although getArrayRef fails without a record.
    ArrayHmg bare(new ArrayDataCbx(controller(), new ArrayIdCbx(3)), controller());
    EXPECT_STREQ(
        bare.toString().c_str(),
        "Span Reference: 0x03\nNumber of PDs: 0\nNumber of VDs: 0\nNumber of dedicated Hotspares: 0\n");
    ArrayList<VirtualDisk*>* vds = nullptr;
    DiskGroup* group = nullptr;
    // The pointer starts as a non-null marker that is not dereferenced. The call must overwrite it
    // with null and succeed, unlike the virtual drive list and the disk group, where having none
    // is a failure.
    ArrayList<Spare*>* spares = reinterpret_cast<ArrayList<Spare*>*>(1);
    EXPECT_EQ(bare.getVdList(&vds), kFailed);
    EXPECT_EQ(bare.getDiskGroup(&group), kFailed);
    EXPECT_EQ(bare.getDedicatedSpareList(&spares), 0u);
    EXPECT_EQ(spares, nullptr);
}

TEST(ArrayCreate, NeedsArrayData) {
    EXPECT_EQ(ArrayHmg::create(nullptr, nullptr), nullptr);
    // Only the data is required: a null controller is accepted, and the created object owns the
    // data, so one delete frees both.
    RaidElement* made = ArrayHmg::create(new ArrayDataCbx(nullptr, new ArrayIdCbx(1)), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(static_cast<Array*>(made)->isHomogeneous());
    delete made;
}

TEST(ArraySpaceInfo, EqualWhenTheyCoverTheSameBlocks) {
    // An arbitrary non-null address, used for its value and not dereferenced. Equality ignores the
    // drive and compares the start and the count.
    auto* vd = reinterpret_cast<VirtualDisk*>(8);
    EXPECT_TRUE(ArraySpaceInfo(10, 20, vd) == ArraySpaceInfo(10, 20, nullptr));
    EXPECT_FALSE(ArraySpaceInfo(10, 20, vd) == ArraySpaceInfo(10, 21, vd));
    EXPECT_FALSE(ArraySpaceInfo(11, 20, vd) == ArraySpaceInfo(10, 20, vd));
}

}  // namespace
