// Spares: their text, global or dedicated, and their links to arrays.
#include "raid/Spare.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "raid/Array.h"
#include "raid/ArrayId.h"
#include "raid/CbxListFormats.h"
#include "raid/ConfigDoubles.h"

namespace {

// Builds spares and arrays over plain byte records, so that each test sets just the bits it needs.
// The fixture owns the records and the arrays while a test owns its spares, so a spare declared in
// a test body is destroyed before the arrays it lists.
class SpareTest : public ::testing::Test {
protected:
    // A spare over a spare record with `type` bits.
    std::unique_ptr<Spare> makeSpare(uint8_t type) {
        // The new record starts zeroed, so a type of 0 leaves every flag clear, which reads as a
        // global spare.
        records_.emplace_back();
        records_.back()[cbxspare::kType] = type;
        auto* data = new SpareDataCbx(nullptr, nullptr);
        data->setRecord(records_.back().data());
        return std::make_unique<Spare>(data, nullptr);
    }
    // An array of the configuration with reference `ref`; without record when
    // `withRecord` is false.
    Array* makeArray(uint16_t ref, bool withRecord = true) {
        arrayRecords_.emplace_back();
        // The reference goes both into the record and into the id object. With `withRecord` false
        // the bytes are still stored here, but the data object is not given them.
        putLe16(arrayRecords_.back().data() + cbxarray::kArrayRef, ref);
        auto* data = new ArrayDataCbx(nullptr, new ArrayIdCbx(ref));
        if (withRecord) data->setRecord(arrayRecords_.back().data());
        arrays_.push_back(std::make_unique<ArrayHmg>(data, nullptr));
        return arrays_.back().get();
    }

    std::deque<std::array<uint8_t, cbxcfg::kSpareSize>> records_;  // stable addresses
    std::deque<std::array<uint8_t, cbxcfg::kArraySize>> arrayRecords_;
    // Declared last and so destroyed first, while the records that the arrays point into still
    // exist.
    std::vector<std::unique_ptr<Array>> arrays_;
};

TEST_F(SpareTest, TextTellsTypeAffinityAndArrays) {
    struct Case {
        const char* name;
        uint8_t type;
        std::vector<int> arrays;  // references; -1 an array without record
        const char* text;
    };
    const Case cases[] = {
        {"global", 0, {}, "Hotspare Information: \nType: Global\n\n"},
        {"dedicated to arrays 0 and 2, revertible",
         cbxspare::kDedicated | cbxspare::kRevertible,
         {0, 2},
         "Hotspare Information: \nType: Dedicated, is revertible\nArray #: 0, 2\n"},
        {"global with enclosure affinity, revertible",
         cbxspare::kEnclosureAffinity | cbxspare::kRevertible,
         {},
         "Hotspare Information: \nType: Global, with enclosure affinity, is revertible\n\n"},
        {"an array whose reference cannot be read is left out",
         cbxspare::kDedicated,
         {0, -1, 2},
         "Hotspare Information: \nType: Dedicated\nArray #: 0, 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Spare> spare = makeSpare(c.type);
        // A negative reference makes an array with reference 9 and no record. Adding it still
        // succeeds, so {0, -1, 2} lists three arrays while the expected text shows "0, 2" and no
        // 9.
        for (int ref : c.arrays)
            ASSERT_EQ(spare->addArray(makeArray(static_cast<uint16_t>(ref < 0 ? 9 : ref), ref >= 0)), 0u);
        EXPECT_STREQ(spare->toString().c_str(), c.text);
    }
}

TEST_F(SpareTest, WithoutRecordTheFlagsFailAndReadAsClear) {
    Spare spare(new SpareDataCbx(nullptr, nullptr), nullptr);
    // Neither 0 nor 1, so the check after both calls shows that a failing getter leaves its output
    // alone.
    uint8_t flag = 7;
    EXPECT_EQ(spare.isEnclAffinity(&flag), kFailed);
    EXPECT_EQ(spare.isRevertible(&flag), kFailed);
    EXPECT_EQ(flag, 7);
    EXPECT_STREQ(spare.toString().c_str(), "Hotspare Information: \nType: Global\n\n");
}

TEST_F(SpareTest, LinksToItsDriveAndArrays) {
    // The drive outlives the spare, as the drive cache does.
    std::unique_ptr<PhysicalDevice> drive(vxtest::makePd({7}));
    std::unique_ptr<Spare> spare = makeSpare(cbxspare::kDedicated);
    PhysicalDevice* pd = nullptr;
    ArrayList<Array*>* arrays = nullptr;
    // Both getters fail as long as there is nothing to return: no drive is set and no array was
    // added.
    EXPECT_EQ(spare->getPd(&pd), kFailed);
    EXPECT_EQ(spare->getArrayList(&arrays), kFailed);

    ASSERT_EQ(spare->setPd(drive.get()), 0u);
    ASSERT_EQ(spare->getPd(&pd), 0u);
    EXPECT_EQ(pd, drive.get());

    Array* first = makeArray(0);
    Array* second = makeArray(1);
    ASSERT_EQ(spare->addArray(first), 0u);
    ASSERT_EQ(spare->addArray(second), 0u);
    ASSERT_EQ(spare->removeArray(first), 0u);
    // The first removal took the array out, so the second finds nothing to remove and must report
    // it.
    EXPECT_EQ(spare->removeArray(first), kFailed);
    ASSERT_EQ(spare->getArrayList(&arrays), 0u);
    ASSERT_EQ(arrays->getCount(), 1);
    EXPECT_EQ(arrays->get(0), second);
}

// An array that goes away leaves the lists of the spares dedicated to it.
TEST_F(SpareTest, ADeletedArrayUnlinksItself) {
    std::unique_ptr<Spare> spare = makeSpare(cbxspare::kDedicated);
    Array* kept = makeArray(0);
    Array* dropped = makeArray(1);
    for (Array* a : {kept, dropped}) {
        ASSERT_EQ(spare->addArray(a), 0u);
        // The link is made from both sides: the spare's list names the array, and the array learns
        // which spare to leave when it is deleted.
        ASSERT_EQ(a->addDedicatedSpare(spare.get()), 0u);
    }
    // Destroys `dropped`, the last array made.
    arrays_.pop_back();
    ArrayList<Array*>* arrays = nullptr;
    ASSERT_EQ(spare->getArrayList(&arrays), 0u);
    ASSERT_EQ(arrays->getCount(), 1);
    EXPECT_EQ(arrays->get(0), kept);
    arrays_.clear();  // while the spare is still there to leave
    // The list fetched before is still the spare's own: it is empty now, not gone.
    EXPECT_EQ(arrays->getCount(), 0);
}

TEST(SpareCreate, NeedsSpareData) {
    EXPECT_EQ(Spare::create(nullptr, nullptr), nullptr);
    // The caller owns the element that create returns and deletes it through the base type.
    RaidElement* made = Spare::create(new SpareDataCbx(nullptr, nullptr), nullptr);
    EXPECT_NE(made, nullptr);
    delete made;
}

}  // namespace
