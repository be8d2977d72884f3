/*
 * Exercises the file wrapper on real files in a temporary directory: open, write, seek, read back,
 * line input, scanning, rename and remove. The expectations fix where it departs from the C
 * library, namely its negative seek origins and a scanf result that also counts matched literals.
 * Handles from open are closed within the test that opened them.
 */
#include "core/FileIOLibStdC.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using vxtest::fileExists;
using vxtest::readFile;
using vxtest::writeFile;

class FileIOTest : public vxtest::TempDirTest {
protected:
    FileIOLibStdC* io = FileIOLibStdC::getInstance();

    // Rewrites in.txt for each call, so scanning starts at the beginning of fresh content. Both
    // pointers are passed even when the format uses one; the spare argument is then left alone.
    int scanText(const char* content, const char* format, int* a, int* b) {
        writeFile("in.txt", content);
        FileHandle* f = io->open("in.txt", "r");
        EXPECT_NE(f, nullptr);
        int rc = io->scanf(f, format, a, b);
        io->close(f);
        return rc;
    }
};

TEST_F(FileIOTest, WriteSeekTellAndReadBack) {
    EXPECT_EQ(io->open("missing/none.txt", "r"), nullptr);
    FileHandle* f = io->open("data.bin", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(io->write("abcdef", 1, 6, f), 6u);
    // The result is the number of characters written: "42-x" is 4, which brings the file to 10
    // bytes.
    EXPECT_EQ(io->printf(f, "%d-%s", 42, "x"), 4);
    EXPECT_EQ(io->close(f), 0);

    f = io->open("data.bin", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(io->seek(f, 0, -1), 0);  // from the end
    EXPECT_EQ(io->tell(f), 10);
    EXPECT_EQ(io->seek(f, 2, -2), 0);  // from the start
    char buf[16] = {};
    // From offset 2 only 8 of the 10 bytes remain, so the request for 16 comes up short and sets
    // the end-of-file state. The zeroed buffer supplies the terminator for the string comparison.
    EXPECT_EQ(io->read(buf, 1, 16, f), 8u);
    EXPECT_STREQ(buf, "cdef42-x");
    EXPECT_NE(io->isEof(f), 0);
    EXPECT_EQ(io->isError(f), 0);
    EXPECT_EQ(io->seek(f, -3, 2), 0);  // standard origin passed through
    EXPECT_EQ(io->tell(f), 7);
    // A target before the start of the file is refused with a nonzero result.
    EXPECT_NE(io->seek(f, -100, -2), 0);
    io->close(f);
}

TEST_F(FileIOTest, GetsKeepsNewlineAndReturnsTheLastLine) {
    writeFile("lines.txt", "one\ntwo");
    FileHandle* f = io->open("lines.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[16];
    ASSERT_NE(io->gets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "one\n");
    ASSERT_NE(io->gets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "two");
    EXPECT_EQ(io->gets(buf, sizeof buf, f), nullptr);
    io->close(f);
}

TEST_F(FileIOTest, ScanfCountsMatchedLiteralsAndConversions) {
    struct Case {
        const char* content;
        const char* format;
        int rc, a, b;
    } cases[] = {
        {"12,34", "%d,%d", 3, 12, 34}, {"x=5;y=6", "x=%d;y=%d", 7, 5, 6}, {"7 50%", "%d %d%%", 4, 7, 50},
        {"12;34", "%d,%d", 1, 12, -9},  // ';' does not match: pushed back, not counted
        {"", "%d,%d", -1, -9, -9},      // nothing there
        {"12", "%d,%", 1, 12, -9},      // a conversion cut off ends the scan
        {"ab 9", "%*s %d", 2, 9, -9},   // suppressed conversion takes no argument
    };
    for (const auto& c : cases) {
        // The -9 marks a variable that scanf did not store into. In the first case the result is 3
        // because the comma counts beside the two numbers; "x=5;y=6" gives 7, from five literal
        // characters and two numbers.
        int a = -9, b = -9;
        int rc = scanText(c.content, c.format, &a, &b);
        EXPECT_EQ(rc, c.rc) << c.content << " / " << c.format;
        EXPECT_EQ(a, c.a) << c.content;
        EXPECT_EQ(b, c.b) << c.content;
    }
}

TEST_F(FileIOTest, RemoveAndRename) {
    writeFile("a.txt", "A");
    EXPECT_EQ(io->rename("a.txt", "b.txt"), 0);
    EXPECT_EQ(readFile("b.txt"), "A");
    // The first rename moved a.txt away, so a second one from the same name has no source and
    // returns -1.
    EXPECT_EQ(io->rename("a.txt", "c.txt"), -1);
    EXPECT_EQ(io->remove("b.txt"), 0);
    EXPECT_FALSE(fileExists("b.txt"));
    EXPECT_EQ(io->remove("b.txt"), -1);
}
