#include "core/VxFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

template <class... Args>
std::string fmt(const char* format, Args... args) {
    char buf[256];
    vxFormatF(buf, sizeof buf, format, args...);
    return buf;
}

}  // namespace

// Each Windows-only conversion prints what it prints on Windows x64.
TEST(VxFormat, WindowsConversions) {
    const uint64_t big = 0x0123456789ABCDEFull;
    const uint32_t word = 0xFEDCBA98u;
    EXPECT_EQ(fmt("%.16I64x|", big), "0123456789abcdef|");
    EXPECT_EQ(fmt("%.16I64x", uint64_t{0x1F}), "000000000000001f");
    EXPECT_EQ(fmt("%I64X", big), "123456789ABCDEF");
    EXPECT_EQ(fmt("%I64u", uint64_t{18446744073709551615ull}), "18446744073709551615");
    EXPECT_EQ(fmt("%.16I64d", int64_t{-42}), "-0000000000000042");
    EXPECT_EQ(fmt("%-23I64x|", uint64_t{0xabc}), "abc                    |");
    EXPECT_EQ(fmt("%llu %I32d", uint64_t{5000000000ull}, -7), "5000000000 -7");
    // l with integers is 32 bits: the next argument is read after exactly one int.
    EXPECT_EQ(fmt("%.8lx %lu %ld %s", word, word, -5, "end"), "fedcba98 4275878552 -5 end");
    EXPECT_EQ(fmt("%hd %hu %hhx %hhd", 70000, 70000, 0x1FF, 0x80), "4464 4464 ff -128");
    EXPECT_EQ(fmt("%zu %Iu", size_t{7}, size_t{8}), "7 8");
    EXPECT_EQ(fmt("%0.4X %-s|%c", 0xab, "x", 'Z'), "00AB x|Z");
    EXPECT_EQ(fmt("%p", reinterpret_cast<void*>(uintptr_t{0x12ff7c})), "000000000012FF7C");
    EXPECT_EQ(fmt("%*d|%-*d|%.*s", 4, 1, -3, 2, 2, "abc"), "   1|2  |ab");
    EXPECT_EQ(fmt("%5.1f %e", 2.25, 1.0), "  2.2 1.000000e+00");
    EXPECT_EQ(fmt("100%% %s", static_cast<const char*>(nullptr)), "100% (null)");
    EXPECT_EQ(fmt("a%yb%"), "a%yb%");  // no such conversion; cut off at the end
}

TEST(VxFormat, PercentNStoresNothing) {
    int target = 99;
    EXPECT_EQ(fmt("ab%nc%d", &target, 5), "abc5");
    EXPECT_EQ(target, 99);
}

TEST(VxFormat, OutputIsCutToTheBuffer) {
    const std::string longText(5000, 'x');
    for (size_t size : {size_t{1}, size_t{2}, size_t{9}, size_t{1024}, size_t{2048}}) {
        std::string buf(size + 16, '#');
        size_t n = vxFormatF(buf.data(), size, "%s-%d-%s", longText.c_str(), 12345, "tail");
        EXPECT_EQ(n, size - 1);
        EXPECT_EQ(buf[size - 1], '\0');
        EXPECT_EQ(buf[size], '#') << size;  // not one byte past the buffer
    }
    char small[6];
    EXPECT_EQ(vxFormatF(small, sizeof small, "ab%dcd", 123), 5u);
    EXPECT_STREQ(small, "ab123");
    EXPECT_EQ(vxFormatF(small, sizeof small, "abcdefgh"), 5u);
    EXPECT_STREQ(small, "abcde");
}

TEST(VxFormat, MismatchedArgumentsNeverReadAsTexts) {
    PackedFormatArgs::resetMismatches();
    EXPECT_EQ(fmt("%d %d", 5), "5 0");                 // missing: 0
    EXPECT_EQ(fmt("[%s]", 12345), "[(null)]");         // a number is not an address
    EXPECT_EQ(fmt("%I64x", 0xFFFFFFFFu), "ffffffff");  // narrower value extended as its type says
    EXPECT_EQ(fmt("%d", int64_t{-2}), "-2");           // fits 32 bits: not a mismatch
    EXPECT_EQ(PackedFormatArgs::mismatches(), 3u);
    EXPECT_EQ(fmt("%x", uint64_t{0x100000002ull}), "2");  // low 32 bits, as Windows reads them
    EXPECT_EQ(PackedFormatArgs::mismatches(), 4u);
    PackedFormatArgs::resetMismatches();
}

// A double given to an integer conversion reads as a number, whatever its
// value: cut toward zero, held at the range ends, NaN as 0.
TEST(VxFormat, DoubleForAnIntegerConversionReadsAsANumber) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"%I64d", -2.9, "-2"},
        {"%I64d", 1e300, "9223372036854775807"},
        {"%I64d", -1e300, "-9223372036854775808"},
        {"%I64d", std::numeric_limits<double>::quiet_NaN(), "0"},
        {"%I64d", std::numeric_limits<double>::infinity(), "9223372036854775807"},
        {"%d", 1e300, "-1"},  // the low 32 bits of the held value
        {"%d", std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + std::to_string(c.value));
        EXPECT_EQ(fmt(c.format, c.value), c.expected);
    }
    PackedFormatArgs::resetMismatches();
}

// A width or precision taken from an argument stops where a typed one does,
// so a huge one costs no time and still fills the buffer.
TEST(VxFormat, StarWidthIsHeld) {
    char buf[8];
    EXPECT_EQ(vxFormatF(buf, sizeof buf, "%*d", 0x7FFFFFFF, 5), 7u);
    EXPECT_STREQ(buf, "       ");
    EXPECT_EQ(vxFormatF(buf, sizeof buf, "%-*d|", -0x7FFFFFFF, 5), 7u);
    EXPECT_STREQ(buf, "5      ");
    EXPECT_EQ(vxFormatF(buf, sizeof buf, "%.*f", 0x7FFFFFFF, 1.5), 7u);
    EXPECT_STREQ(buf, "1.50000");
}
