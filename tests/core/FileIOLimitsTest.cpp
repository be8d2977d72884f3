// Bounded opening of the files the program reads: only a regular file of at
// most the reader's limit opens, and nothing else is read, not even a FIFO
// that no one writes to.
#include "core/FileIOLimits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli/ParserTestSupport.h"
#include "core/FileIOLibStdC.h"
#include "support/TestSupport.h"

namespace {

// The bound is inclusive: ten.txt sits exactly on it and must open, while eleven.txt is one byte
// over. The words "test file" reappear in the message for a file that is too large.
constexpr FileLimit kTenBytes = {"test file", 10};

class FileIOLimitsTest : public vxtest::TempDirTest {
protected:
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
};

TEST_F(FileIOLimitsTest, OnlyARegularFileWithinTheLimitOpens) {
    vxtest::writeFile("ten.txt", "0123456789");
    vxtest::writeFile("eleven.txt", "0123456789A");
    vxtest::writeFile("empty.txt", "");
    std::filesystem::create_directory("dir");
    if (vxtest::kPosixSpecialFiles) {
        // Nothing writes to this FIFO, so an ordinary blocking open for reading would hang the
        // test instead of failing it.
        ASSERT_EQ(mkfifo("fifo", 0600), 0);
    }
    struct Case {
        const char* name;
        FileRefusal refusal;
    };
    // An empty file is within the limit and opens; a missing file and a missing parent directory
    // give the same refusal.
    std::vector<Case> cases = {
        {"ten.txt", FileRefusal::None},           {"empty.txt", FileRefusal::None},
        {"eleven.txt", FileRefusal::TooLarge},    {"dir", FileRefusal::NotRegular},
        {"missing.txt", FileRefusal::CannotOpen}, {"missing/dir.txt", FileRefusal::CannotOpen},
    };
    // Device files have no meaningful size to compare with the limit, and /dev/zero can be read
    // without end, so the refusal has to come from the file type.
    if (vxtest::kPosixSpecialFiles)
        for (const char* special : {"fifo", "/dev/zero", "/dev/full"})
            cases.push_back({special, FileRefusal::NotRegular});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starting from a refusal means that None can only be seen if the call stored it on
        // success.
        FileRefusal why = FileRefusal::CannotOpen;
        FileHandle* file = openBoundedFile(io, k.name, "rb", kTenBytes, &why);
        EXPECT_EQ(why, k.refusal);
        EXPECT_EQ(file != nullptr, k.refusal == FileRefusal::None);
        if (file == nullptr) continue;
        // Left at the start of the file.
        char bytes[16] = {};
        // The 16-byte buffer exceeds the 10-byte limit, so one read can take the whole file. The
        // count matches the file size only if checking the file left the position at zero.
        EXPECT_EQ(io->read(bytes, 1, sizeof bytes, file), std::filesystem::file_size(k.name));
        EXPECT_EQ(io->close(file), 0);
    }
}

TEST_F(FileIOLimitsTest, EachRefusalSaysWhatIsWrong) {
    struct Case {
        FileRefusal refusal;
        const char* printed;
    };
    const Case cases[] = {
        {FileRefusal::None, ""},
        {FileRefusal::CannotOpen, "ERROR: Failed to open file x.cfg.\n"},
        {FileRefusal::NotRegular, "ERROR: x.cfg is not a regular file.\n"},
        {FileRefusal::TooLarge, "ERROR: x.cfg is larger than a test file can be (10 bytes).\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.printed);
        // A new capture for each case keeps the text of earlier refusals out of the comparison.
        vxtest::ConsoleCapture console;
        printFileRefusal(k.refusal, "x.cfg", kTenBytes);
        EXPECT_EQ(console.text(), k.printed);
    }
}

}  // namespace
