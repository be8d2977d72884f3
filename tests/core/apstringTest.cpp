/*
 * Checks the project's own `string` class, not std::string, with exact buffer sizes. Capacity
 * includes the terminating NUL, grows only to what the text needs and is not reduced by assigning
 * a shorter text. The remaining tests cover ranges and edge cases of substr, find, comparison and
 * copying to a plain buffer.
 */
#include "core/apstring.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Apstring, ConstructionSizesBufferExactly) {
    string empty;
    EXPECT_EQ(empty.length(), 0);
    // Even an empty text owns one byte for its NUL, so c_str() has something to point to.
    EXPECT_EQ(empty.capacity(), 1);
    EXPECT_STREQ(empty.c_str(), "");

    string s("hello");
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(s.capacity(), 6);

    string copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.capacity(), 1);
    EXPECT_NE(copyOfEmpty.c_str(), empty.c_str());  // never shared
}

TEST(Apstring, AssignmentReusesBufferAndNeverShrinks) {
    string s("12345678901234567890");
    s = "";
    // 20 characters and the NUL; the shorter texts reuse this buffer, while the 30-character one
    // below needs 31.
    ASSERT_EQ(s.capacity(), 21);
    s = "abc";
    EXPECT_EQ(s.capacity(), 21);
    EXPECT_STREQ(s.c_str(), "abc");
    s = "123456789012345678901234567890";
    EXPECT_EQ(s.capacity(), 31);
    EXPECT_EQ(s.length(), 30);

    string one;
    one = 'x';
    EXPECT_EQ(one.capacity(), 2);
    EXPECT_STREQ(one.c_str(), "x");

    const string& same = s;
    s = same;  // self-assignment keeps the text
    EXPECT_EQ(s.length(), 30);
    // The source lies in the buffer being assigned to, so it must be copied before that buffer is
    // overwritten or released.
    s = s.c_str() + 25;  // from inside its own buffer
    EXPECT_STREQ(s.c_str(), "67890");
}

TEST(Apstring, AppendGrowsToExactSize) {
    string s("ab");
    // The appended text is the target itself, so growing must not lose it: 2 + 2 characters and
    // the NUL make 5.
    s += s;
    EXPECT_STREQ(s.c_str(), "abab");
    EXPECT_EQ(s.capacity(), 5);
    s += 'c';
    EXPECT_STREQ(s.c_str(), "ababc");
    EXPECT_EQ(s.capacity(), 6);
    s = "x";  // room to spare: append reuses the buffer
    s += string("yz");
    EXPECT_EQ(s.capacity(), 6);

    EXPECT_STREQ(('<' + string("a") + '>').c_str(), "<a>");
    EXPECT_STREQ((string("ab") + string("cd")).c_str(), "abcd");
}

TEST(Apstring, Substr) {
    const string s("abcde");
    // A negative position counts as 0 without shortening the length, so {-3, 2} gives "ab". A
    // length past the end is cut to what is left, and one of 0 or less gives an empty text.
    struct Case {
        int pos, len;
        const char* want;
    } cases[] = {
        {-3, 2, "ab"},   {3, 100, "de"}, {5, 1, ""},
        {9, 1, ""},      {1, 0, ""},     {1, -4, ""},
        {0, 5, "abcde"}, {2, 1, "c"},    {0, 0x7fffffff, "abcde"},
    };
    for (const auto& c : cases) EXPECT_STREQ(s.substr(c.pos, c.len).c_str(), c.want) << c.pos << "," << c.len;
}

TEST(Apstring, Find) {
    const string s("ab");
    EXPECT_EQ(s.find(string("")), 0);
    EXPECT_EQ(s.find(string("abc")), -1);
    EXPECT_EQ(s.find('\n'), -1);
    EXPECT_EQ(string("xabab").find(string("ab")), 1);
    EXPECT_EQ(string("xabab").find('b'), 2);
    EXPECT_EQ(string("ab").find(string("ab")), 0);
}

TEST(Apstring, ComparesByUnsignedBytes) {
    EXPECT_TRUE(string("Z") < string("a"));
    EXPECT_TRUE(string("ab") < string("abc"));
    EXPECT_TRUE(string("abc") > string("ab"));
    // As a signed char, 0xE9 would be negative and sort before 'a'.
    EXPECT_TRUE(string("a") < string("\xe9"));  // high bytes sort last
    EXPECT_TRUE(string("ab") <= string("ab"));
    EXPECT_TRUE(string("ab") >= string("ab"));
    EXPECT_FALSE(string("ab") != string("ab"));
    EXPECT_TRUE(string("ab") == apstring("ab"));
}

TEST(Apstring, CopyToBufferNeverWritesPastTheBuffer) {
    const string s("abcd");
    char buf[8];

    std::memset(buf, '#', sizeof buf);
    s.copyToBuffer(buf, 4, ' ', 5);  // the normal call: n = length, room for the NUL
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(buf[5], '#');

    std::memset(buf, '#', sizeof buf);
    s.copyToBuffer(buf, 5, ' ', sizeof buf);  // n > length: nothing written
    EXPECT_EQ(buf[0], '#');

    std::memset(buf, '#', sizeof buf);
    // Three bytes hold two characters and the NUL.
    s.copyToBuffer(buf, 4, ' ', 3);  // too small: cut and terminated inside the 3 bytes
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[3], '#');

    std::memset(buf, '#', sizeof buf);
    // With size 0 not even a NUL may be written.
    s.copyToBuffer(buf, 2, ' ', 0);
    EXPECT_EQ(buf[0], '#');
}
