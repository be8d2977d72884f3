/*
 * Pins down the growth, removal, sorting and iteration rules of ArrayList, whose count and
 * capacity stop at 255. Lists are filled through add, then compared as plain int vectors taken by
 * contents. One test makes an allocation fail to show that a refused element leaves the list
 * usable. The iterator tests walk a list from a chosen start index up to its count.
 */
#include "core/ArrayList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ArrayListIterator.h"

namespace {

// Elements are widened to int so they compare directly with the expected vectors. The byte index
// cannot wrap: with a full count of 255 the loop stops when i reaches 255.
std::vector<int> contents(const ArrayList<uint16_t>& l) {
    std::vector<int> v;
    for (uint8_t i = 0; i < l.getCount(); ++i) v.push_back(l[i]);
    return v;
}

// Both operands are widened to int first, so the difference cannot overflow: 0 against 65535 gives
// -65535, which keeps the right sign.
int compareU16(const void* a, const void* b) {
    return int(*static_cast<const uint16_t*>(a)) - int(*static_cast<const uint16_t*>(b));
}

}  // namespace

TEST(ArrayList, GrowsByFourFromZero) {
    ArrayList<uint16_t> l(0);
    EXPECT_EQ(l.items(), nullptr);
    std::vector<int> capacities;
    for (uint16_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(l.add(i));
        capacities.push_back(l.getCapacity());
    }
    // Capacity is recorded after each add, so the fifth and ninth elements show the steps from 4
    // to 8 and from 8 to 12.
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
    EXPECT_EQ(contents(l), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    ArrayList<uint16_t> three(3);
    for (uint16_t i = 0; i < 4; ++i) three.add(i);
    // Growth adds four to the starting capacity and does not round to a multiple of four: 3 + 4 =
    // 7.
    EXPECT_EQ(three.getCapacity(), 7);
}

TEST(ArrayList, StopsAt255AndRefusesMore) {
    // Neither start reaches 255 in steps of four: from 0 the steps run to 252, and 254 + 4 would
    // be 258. The last growth therefore has to be cut to fit the byte-sized capacity.
    for (uint8_t start : {uint8_t(0), uint8_t(254)}) {
        ArrayList<uint8_t> l(start);
        for (int i = 0; i < 255; ++i) ASSERT_TRUE(l.add(static_cast<uint8_t>(i))) << i;
        EXPECT_EQ(l.getCount(), 255);
        EXPECT_EQ(l.getCapacity(), 255);
        EXPECT_FALSE(l.add(7));
        EXPECT_EQ(l.getCount(), 255);
        EXPECT_EQ(l[254], 254);
        EXPECT_EQ(l[0], 0);
    }
}

TEST(ArrayList, RemoveAt) {
    ArrayList<uint16_t> l(0);
    for (uint16_t v : {10, 20, 30, 40}) l.add(v);
    // The return value is the count after removal, here 3, and not the removed element.
    EXPECT_EQ(l.removeAt(1), 3);
    EXPECT_EQ(contents(l), (std::vector<int>{10, 30, 40}));
    EXPECT_EQ(l.removeAt(2), 2);  // the last: only the count drops
    EXPECT_EQ(contents(l), (std::vector<int>{10, 30}));
    EXPECT_EQ(l.removeAt(2), 2);  // at the count or beyond: unchanged
    EXPECT_EQ(l.removeAt(200), 2);
    EXPECT_EQ(contents(l), (std::vector<int>{10, 30}));
    EXPECT_EQ(l.getCapacity(), 4);
}

TEST(ArrayList, SortsWithCompareFunction) {
    ArrayList<uint16_t> empty(0), one(1), many(0);
    empty.sort(compareU16);
    one.add(5);
    one.sort(compareU16);
    EXPECT_EQ(contents(one), (std::vector<int>{5}));
    for (uint16_t v : {300, 7, 65535, 7, 0}) many.add(v);
    many.sort(compareU16);
    EXPECT_EQ(contents(many), (std::vector<int>{0, 7, 7, 300, 65535}));
}

TEST(ArrayList, FailedGrowthRefusesTheElement) {
    ArrayList<uint16_t> l(0);
    testing::internal::CaptureStdout();
    // Zero makes the very next allocation fail, and -1 turns the failure off again so that the
    // last add can succeed.
    vxAllocFailAfter(0);
    EXPECT_FALSE(l.add(1));
    vxAllocFailAfter(-1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "!!! SYSTEM IS OUT OF MEMORY !!!\n");
    EXPECT_EQ(l.getCount(), 0);
    EXPECT_TRUE(l.add(1));
}

TEST(ArrayListIterator, WalksFromStartToCount) {
    ArrayList<uint16_t> empty(0);
    ArrayListIterator<uint16_t> done(&empty, 0);
    EXPECT_TRUE(done.isDone());

    ArrayList<uint16_t> l(0);
    for (uint16_t v : {1, 2, 3}) l.add(v);
    std::vector<int> seen, indexes;
    for (ArrayListIterator<uint16_t> it(&l, 1); !it.isDone(); it.next()) {
        seen.push_back(it.current());
        indexes.push_back(it.getIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
    ArrayListIterator<uint16_t> it(&l, 2);
    // Reset goes back to index 0 and not to the start index 2, so the current element is the first
    // one, 1.
    it.reset();
    EXPECT_EQ(it.current(), 1);
}
