/*
 * Tests the conversions between numbers and text used for sizes: integers and sizes to strings,
 * decimal text to a whole part and thousandths, and those two parts to a block count. Fractions
 * are truncated, not rounded, throughout the expected values. A final test checks that two small
 * value types return what their constructors were given.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/EnclSlotId.h"
#include "core/PdIdListObject.h"

TEST(NumberFormat, UintToString) {
    char buf[16];
    for (auto [v, want] :
         {std::pair<uint32_t, const char*>{0, "0"}, {7, "7"}, {1000, "1000"}, {4294967295u, "4294967295"}}) {
        // Filling the buffer with '#' exposes a missing terminator, which zeroed memory would
        // hide.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(uintToString(v, buf), 0);
        EXPECT_STREQ(buf, want);
    }
}

TEST(NumberFormat, FormatSizeTruncatesTheFraction) {
    // An exact multiple prints ".0", but a remainder too small for three digits prints ".000":
    // 1025 KB is 1 MB and 1/1024, or 0.00097, cut to 1.000. Other trailing zeros are dropped, as
    // in 1.5 MB.
    struct Case {
        uint64_t kib;
        const char* want;
    } cases[] = {
        {0, "0 KB"},         {1023, "1023 KB"},      {1024, "1.0 MB"},          {1025, "1.000 MB"},
        {1536, "1.5 MB"},    {2047, "1.999 MB"},     {1048575, "1023.999 MB"},  {1048576, "1.0 GB"},
        {1572864, "1.5 GB"}, {1ull << 40, "1.0 PB"}, {UINT64_MAX, "15.999 ZB"},
    };
    for (const auto& c : cases) {
        char buf[12 + 4];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(formatSize(c.kib, buf), 0);
        EXPECT_STREQ(buf, c.want) << c.kib;
        // The longest form, such as "1023.999 MB", has 11 characters and needs 12 bytes with its
        // terminator.
        EXPECT_LE(std::strlen(buf), 11u);
    }
    char buf[16];
    formatWithFraction(3 * 1024 + 256, buf);
    EXPECT_STREQ(buf, "3.25 ");
}

TEST(NumberFormat, ParseDecimal) {
    struct Case {
        const char* text;
        uint64_t whole;
        uint32_t thousandths;  // 777: left untouched
    } cases[] = {
        {"10", 10, 777},   {"10.5", 10, 500},   {"10.25", 10, 250}, {"10.10", 10, 100},
        {"10.05", 10, 50}, {"10.125", 10, 125}, {"10.005", 10, 5},  {"10.050", 10, 50},
        {"10.0", 10, 0},   {"0.9", 0, 900},     {"2.1234", 2, 123}, {"3.0005", 3, 0},
    };
    for (const auto& c : cases) {
        uint64_t whole = 1;
        // Digits count by their place, so "10.5" gives 500 and "10.005" gives 5; those past the
        // third are dropped. Without a decimal point the output is not written, and 777 stays.
        uint32_t th = 777;
        EXPECT_EQ(parseDecimal(c.text, &whole, &th), 0);
        EXPECT_EQ(whole, c.whole) << c.text;
        EXPECT_EQ(th, c.thousandths) << c.text;
    }
}

TEST(NumberFormat, SizeToBlocks) {
    // One MB is 2048 blocks, so a block is 512 bytes. For 1.5 GB the whole part gives 2097152 and
    // the fraction 2097152 * 500 / 1000 = 1048576, together 3145728.
    struct Case {
        uint16_t unit;
        uint64_t whole;
        uint32_t th;
        uint8_t hasFraction;
        uint64_t want;
    } cases[] = {
        {kSizeUnitMB, 1, 0, 0, 2048},
        {kSizeUnitGB, 1, 500, 1, 3145728},
        {kSizeUnitTB, 2, 500, 1, 5368709120ull},
        {kSizeUnitGB, 1, 500, 0, 2097152},  // fraction ignored without the flag
        {kSizeUnitMB, 0, 1, 1, 2},          // 2048 / 1000 truncated
    };
    for (const auto& c : cases) {
        uint64_t blocks = 0;
        EXPECT_EQ(sizeToBlocks(c.unit, c.whole, c.th, c.hasFraction, &blocks), 0);
        EXPECT_EQ(blocks, c.want);
    }
    uint64_t untouched = 42;
    // Unit 3 matches no conversion, and the output keeps its earlier value.
    sizeToBlocks(3, 1, 0, 0, &untouched);
    EXPECT_EQ(untouched, 42u);
}

TEST(ValueTypes, HoldTheirFields) {
    EnclSlotId e(0xCCCC, 7);
    EXPECT_EQ(e.getEnclId(), EnclSlotId::kUnresolvedEnclosure);
    EXPECT_EQ(e.getSlot(), 7);
    PdIdListObject p(252, 255);
    EXPECT_EQ(p.getEnclId(), 252);
    EXPECT_EQ(p.getSlot(), 255);
    // The constructor receives only the enclosure and slot; the other two fields start with all
    // bits set.
    EXPECT_EQ(p.getField1(), 0xFFFFFFFFu);
    EXPECT_EQ(p.getField2(), 0xFFFFFFFFu);
}
