/*
 * Checks the path from a message id, through its table text and the formatter, to the console, the
 * log copy or an open file, and also the stored last-status word. The console tests compare the
 * fixture's `out` and the log file with literal text. The table test works each row out twice:
 * windowsExpectation builds the sample arguments together with the text they should give, then
 * SampleArgs feeds the same arguments to vxFormat and notes any read of the wrong type or past the
 * end.
 */
#include "core/VxMessage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "ConsoleTest.h"
#include "core/FileIOLibStdC.h"
#include "core/LastStatus.h"
#include "core/MessageTable.h"
#include "core/VxFormat.h"

using vxtest::ConsoleTest;
using vxtest::readTextFile;

TEST_F(ConsoleTest, PrintMessageFormatsByIdToConsoleAndLog) {
    // The %d comes out unchanged because this text is itself an argument and is not expanded as a
    // format.
    printMessage(1, "50%d done\n");
    printMessage(0x30023, 0);
    printMessage(0x12, 3);
    // These three texts end in a space, so they share one line. The 64-bit values are padded to 16
    // digits: 0xABCDEF gives 0000000000abcdef, and -1 gives a minus sign followed by 16 digits.
    printMessage(0x6, uint64_t{0xABCDEF});
    printMessage(0x5, 0xDEADBEEFu);
    printMessage(0x7, int64_t{-1});
    printMessage(0x80002, 1);
    const std::string want =
        "50%d done\n"
        "Adapter #0: Failed communicating to adapter...Adapter #3\n\n"
        "0000000000abcdef deadbeef -0000000000000001 \nExit Code: 0x01\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(readTextFile("TorvaSAS.log"), want);
}

TEST_F(ConsoleTest, UnknownIdPrintsNothing) {
    // Lines are counted only while paging is on, so the count check below needs a page length
    // other than 0.
    OsVxPrint::getInstance()->setPageLength(5);
    printMessage(0x2);
    printMessage(0x12345678, 1, 2);
    EXPECT_EQ(out, "\n");
    EXPECT_EQ(OsVxPrint::getInstance()->getLineCount(), 1);
    // An unknown id still yields a text object, only an empty one, so callers can use getText()
    // without a null check.
    VxMessage m(0x12345678);
    ASSERT_NE(m.getText(), nullptr);
    EXPECT_EQ(m.getText()->length(), 0);
}

TEST_F(ConsoleTest, LongMessagesAreCutToTheirBuffers) {
    const std::string longText(5000, 'y');
    printMessage(1, longText.c_str());
    // Console messages keep at most 2047 characters, messages to a file at most 1023.
    EXPECT_EQ(out, longText.substr(0, 2047));
    out.clear();
    printToolMessage(0x0101, longText.c_str());
    // The prefix takes 23 of the 1023 characters, which leaves 1000 for the argument; the closing
    // " specified" is cut off.
    EXPECT_EQ(out, "Error - Invalid option " + longText.substr(0, 1023 - 23));

    FileHandle* f = FileIOLibStdC::getInstance()->open("out.txt", "w");
    ASSERT_NE(f, nullptr);
    // A cut message still counts as a success, so 0 does not mean that the whole text was written.
    EXPECT_EQ(printMessageToFile(f, 1, longText.c_str()), 0u);
    FileIOLibStdC::getInstance()->close(f);
    EXPECT_EQ(readTextFile("out.txt"), longText.substr(0, 1023));
}

TEST_F(ConsoleTest, PrintMessageToFile) {
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    FileHandle* f = io->open("report.txt", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(printMessageToFile(f, 1, "%s and %d\n"), 0u);
    EXPECT_EQ(printMessageToFile(f, 0x18, 2, "ok"), 0u);
    EXPECT_EQ(printMessageToFile(f, 0x7777777, 2), 0u);  // unknown id: nothing
    io->close(f);
    EXPECT_EQ(readTextFile("report.txt"), "%s and %d\nAdapter 2: ok\n");
    // Messages to a file bypass the console completely.
    EXPECT_EQ(out, "");

    f = io->open("report.txt", "r");  // a write to a read-only stream fails
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(printMessageToFile(f, 0x2), 0xFFFFFFFFu);
    io->close(f);
}

TEST_F(ConsoleTest, ToolMessages) {
    EXPECT_EQ(getToolMessageText(0x0001), string("Fatal error - Command Tool invoked with wrong parameters"));
    for (uint16_t empty : {0x0000, 0x0002, 0x0100, 0x0201, 0x0020, 0x0801, 0xFFFF})
        EXPECT_EQ(getToolMessageText(empty).length(), 0) << std::hex << empty;
    printToolMessage(0x0101, "-Zap");
    // This call adds nothing to `out`, so an id without a text drops its argument too.
    printToolMessage(0x0105, "ignored");
    EXPECT_EQ(out, "Error - Invalid option -Zap specified");
}

TEST(LastStatus, TakeReturnsTheLastStoredWordOnce) {
    // Empties the word first, since it outlives a single test.
    takeLastStatus();
    setLastStatus(0x0201002D);
    setLastStatus(0x0201000C);
    EXPECT_EQ(takeLastStatus(), 0x0201000Cu);
    EXPECT_EQ(takeLastStatus(), 0u);
    setLastStatus(7);
    // Storing 0 replaces the 7, so a stored 0 and "nothing stored" look the same to the caller.
    setLastStatus(0);
    EXPECT_EQ(takeLastStatus(), 0u);
}

namespace {

// Sample arguments typed as a Windows x64 caller passes them; a conversion
// that asks for another type than the one supplied is a fault.
using Sample = std::variant<int32_t, int64_t, double, const char*>;

// Hands out the prepared values in order and checks that each is requested with the type it was
// stored as. Faults are collected in `error`, not thrown, so one run over a row can report
// several.
class SampleArgs : public FormatArgs {
public:
    explicit SampleArgs(std::vector<Sample> v) : values_(std::move(v)) {}
    int32_t nextInt32() override { return take<int32_t>(); }
    int64_t nextInt64() override { return take<int64_t>(); }
    double nextDouble() override { return take<double>(); }
    const void* nextPointer() override { return take<const char*>(); }
    std::string error;

private:
    template <class T>
    T take() {
        // Reading past the end gives a zero value, which lets the formatter finish the row; a null
        // text pointer is possible here.
        if (next_ >= values_.size()) {
            error += "too many arguments read; ";
            return T{};
        }
        // The index moves on even when the type is wrong, so one fault does not shift the later
        // arguments. It has already been advanced when the message is built, which makes the
        // reported position count from 1.
        const Sample& s = values_[next_++];
        if (!std::holds_alternative<T>(s)) {
            error += "argument " + std::to_string(next_) + " read with the wrong width; ";
            return T{};
        }
        return std::get<T>(s);
    }
    std::vector<Sample> values_;
    size_t next_ = 0;
};

// What a row prints on Windows with sample arguments, worked out conversion by
// conversion from the Windows meaning of each length letter.
bool windowsExpectation(const std::string& text, std::vector<Sample>& args, std::string& want,
                        std::string& why) {
    static const char* const kText = "txt";
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            want += text[i++];
            continue;
        }
        // %[flags][width][.precision][length]type, read by hand.
        size_t j = i + 1;
        // Takes the longest run of characters from `set` and moves j behind it; the run may be
        // empty.
        auto span = [&](const char* set) {
            size_t from = j;
            while (j < text.size() && std::strchr(set, text[j])) ++j;
            return text.substr(from, j - from);
        };
        std::string flags = span("-+ #0");
        std::string width = (j < text.size() && text[j] == '*') ? text.substr(j++, 1) : span("0123456789");
        bool hasPrec = j < text.size() && text[j] == '.';
        std::string prec;
        if (hasPrec) {
            ++j;
            prec = (j < text.size() && text[j] == '*') ? text.substr(j++, 1) : span("0123456789");
        }
        std::string len;
        // Longer names must come before their own prefixes. If "I" were tried before "I64",
        // "%I64x" would leave "64x" behind and '6' would be rejected as a type.
        for (const char* l : {"I64", "I32", "hh", "ll", "h", "l", "L", "I", "z", "j", "t", "w"}) {
            if (text.compare(j, std::strlen(l), l) == 0) {
                len = l;
                j += len.size();
                break;
            }
        }
        if (j >= text.size() || !std::strchr("diouxXcseEfgGp%", text[j])) {
            why = "conversion without a Windows meaning at " + std::to_string(i);
            return false;
        }
        std::string type(1, text[j]);
        i = j + 1;
        // "%%" takes no argument, so nothing is pushed for it.
        if (type == "%") {
            want += '%';
            continue;
        }
        // Star arguments go in before the value, width first, because that is the order in which
        // the formatter reads them. The star is replaced by the same number, so "%*d" is expected
        // to print like "%6d".
        if (width == "*") {
            args.push_back(int32_t{6});
            width = "6";
        }
        if (prec == "*") {
            args.push_back(int32_t{3});
            prec = "3";
        }
        // The length letters are left out here and added per branch, since the host's snprintf may
        // read them differently from Windows. "%.8lx" becomes "%.8x" and gives 89abcdef.
        std::string spec = "%" + flags + width + (hasPrec ? "." + prec : "");
        char piece[512];
        // A plain l is missing from this list on purpose: it means 32 bits on Windows.
        const bool wide = len == "I64" || len == "ll" || len == "I" || len == "z" || len == "j" || len == "t";
        const char t = type[0];
        if (t == 's') {
            args.push_back(kText);
            std::snprintf(piece, sizeof piece, (spec + "s").c_str(), kText);
        } else if (t == 'c') {
            args.push_back(int32_t{'Q'});
            std::snprintf(piece, sizeof piece, (spec + "c").c_str(), 'Q');
        } else if (std::string("eEfgG").find(t) != std::string::npos) {
            args.push_back(2.5);
            std::snprintf(piece, sizeof piece, (spec + type).c_str(), 2.5);
        } else if (t == 'p') {
            why = "pointer conversion in a message row";
            return false;
        } else if (wide) {
            // Both values need more than 32 bits, so a read of only the low half would change the
            // text.
            const int64_t v = (t == 'd' || t == 'i') ? -1234567890123LL : 0x0123456789ABCDEFLL;
            args.push_back(v);
            std::snprintf(piece, sizeof piece, (spec + "ll" + type).c_str(), static_cast<long long>(v));
        } else {
            // 32 bits, whatever l says; h and hh narrow it.
            int32_t v = (t == 'd' || t == 'i') ? -123456789 : static_cast<int32_t>(0x89ABCDEF);
            // h and hh still take a full 32-bit argument and narrow it when printing: 0x89ABCDEF
            // gives cdef with %hx and ef with %hhx.
            args.push_back(v);
            const std::string narrow = (len == "h" || len == "hh") ? len : "";
            std::snprintf(piece, sizeof piece, (spec + narrow + type).c_str(), v);
        }
        want += piece;
    }
    return true;
}

}  // namespace

TEST(MessageTable, EveryRowPrintsItsWindowsMeaning) {
    const MessageTable& table = MessageTable::instance();
    // Keeps the loop below from passing on an empty or badly shortened table.
    ASSERT_GT(table.rowCount(), 40u);
    for (size_t r = 0; r < table.rowCount(); ++r) {
        const MessageRow& row = table.row(r);
        SCOPED_TRACE(testing::Message() << "row 0x" << std::hex << row.id << " of " << table.familyOf(r));
        std::vector<Sample> args;
        std::string want, why;
        // Must run before SampleArgs is built, because it fills `args` as well as `want`.
        ASSERT_TRUE(windowsExpectation(row.text, args, want, why)) << why;
        SampleArgs sample(args);
        char buf[kConsoleMessageBufferSize];
        vxFormat(buf, sizeof buf, row.text, sample);
        EXPECT_EQ(sample.error, "");
        EXPECT_EQ(std::string(buf), want);
    }
}

TEST(MessageTable, LookupFindsTheFirstRowAndEndsWithTheEndRow) {
    const MessageTable& table = MessageTable::instance();
    const MessageRow& last = table.row(table.rowCount() - 1);
    EXPECT_EQ(last.id, 0xFFFFFFFFu);
    EXPECT_STREQ(last.text, "Last Message String.");
    std::map<uint32_t, const char*> first;
    for (size_t r = 0; r < table.rowCount(); ++r) {
        const MessageRow& row = table.row(r);
        EXPECT_EQ(row.reserved, 0u);
        // emplace leaves an existing entry alone, so for a repeated id `it` still points to the
        // text of the first row.
        auto [it, fresh] = first.emplace(row.id, row.text);
        // Repeated ids carry identical texts.
        if (!fresh) {
            EXPECT_STREQ(it->second, row.text) << std::hex << row.id;
        }
        EXPECT_STREQ(table.find(row.id), it->second);
    }
    // The table itself answers an unlisted id with null, unlike VxMessage, which turns it into an
    // empty text.
    EXPECT_EQ(table.find(0x8), nullptr);
    EXPECT_STREQ(table.find(0xB), (std::string(78, '=') + "\n").c_str());
    EXPECT_STREQ(table.find(0x10001),
                 ("\rInvalid input at or near token %s" + std::string(43, ' ') + "\n").c_str());
}
