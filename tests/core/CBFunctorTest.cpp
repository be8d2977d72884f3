/*
 * Checks delegates that wrap either an object with a member function or a plain function, called
 * through the same syntax. Equality is tested across object, function and kind, with the empty
 * delegate as a separate value. The last test stores delegates in an ArrayList, which relies on
 * unused slots comparing equal to an empty delegate.
 */
#include "core/CBFunctor.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/ArrayList.h"

namespace {

struct Handler {
    int base;
    int add(int a, uint8_t pos) { return base + a + pos; }
    int other(int a, uint8_t pos) { return a - pos; }
    long twice(int a) { return 2L * a + base; }
};

int plainSum(int a, uint8_t b) { return a * 100 + b; }
int plainOther(int a, uint8_t b) { return a + b; }
int negate(int a) { return -a; }

}  // namespace

TEST(CBFunctor, InvokesMemberAndPlainFunctions) {
    Handler h{1000};
    auto member = makeCBFunctor2wRet(&h, &Handler::add);
    EXPECT_EQ(member(5, 2), 1007);
    // A delegate with a wider second argument; the member still gets a byte.
    auto wide = makeCBFunctor2wRet<int, int, long>(&h, &Handler::add);
    // 0x103 is 259, which narrows to 3 when passed to the uint8_t parameter, so the result is 1000
    // + 0 + 3 and not 1259.
    EXPECT_EQ(wide(0, 0x103), 1003);
    auto plain = makeCBFunctor2wRet(&plainSum);
    EXPECT_EQ(plain(3, 4), 304);
    auto one = makeCBFunctor1wRet(&h, &Handler::twice);
    EXPECT_EQ(one(21), 1042);
    EXPECT_EQ(makeCBFunctor1wRet(&negate)(9), -9);
}

TEST(CBFunctor, Equality) {
    // Both handlers hold the same base, so the delegates bound to them can differ by object
    // address alone.
    Handler a{0}, b{0};
    const CBFunctor empty;
    auto aAdd = makeCBFunctor2wRet(&a, &Handler::add);
    auto plain = makeCBFunctor2wRet(&plainSum);

    EXPECT_TRUE(empty == CBFunctor());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(aAdd == empty);
    EXPECT_FALSE(empty == aAdd);
    EXPECT_FALSE(plain == empty);
    EXPECT_TRUE(aAdd == makeCBFunctor2wRet(&a, &Handler::add));
    EXPECT_FALSE(aAdd == makeCBFunctor2wRet(&b, &Handler::add));    // other object
    EXPECT_FALSE(aAdd == makeCBFunctor2wRet(&a, &Handler::other));  // other member
    EXPECT_TRUE(plain == makeCBFunctor2wRet(&plainSum));
    EXPECT_FALSE(plain == makeCBFunctor2wRet(&plainOther));
    EXPECT_FALSE(aAdd == plain);
}

TEST(CBFunctor, ListSlotsStartEmptyAndHoldCopies) {
    Handler h{10};
    ArrayList<CBFunctor2wRet<int, uint8_t, int>> table(0);
    table.add(makeCBFunctor2wRet(&h, &Handler::add));
    ASSERT_EQ(table.getCapacity(), 4);
    // Slot 1 lies beyond the count of 1 but within the capacity of 4, so it is read through the
    // raw array.
    EXPECT_TRUE(table.items()[1] == CBFunctor());  // grown slots are empty delegates
    EXPECT_EQ(table[0](1, 2), 13);
}
