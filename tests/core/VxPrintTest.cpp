/*
 * Checks the shared printer that pages console output, waits for a key after each full page and
 * copies the text to a log file. The simulated console supplies the keys, and `out` holds what
 * reached the console. Page length, line count, output mode and log name stay in the single
 * printer object, so the tests set what they depend on before printing.
 */
#include "core/VxPrint.h"

#include <string>
#include <vector>

#include "ConsoleTest.h"
#include "core/VxMessage.h"

using vxtest::ConsoleTest;
using vxtest::fileExists;
using vxtest::readTextFile;

namespace {
const std::string kPrompt = "Press any key to continue\n";
}

TEST_F(ConsoleTest, PagerPromptsEveryPageAcrossPrints) {
    // Only newlines count towards a page. With a page length of 2, "a\n" and "b\n" fill it: the
    // prompt appears, one key is used and the count returns to 0, so "c\n" leaves it at 1.
    struct Case {
        const char* name;
        uint8_t pageLength;
        std::vector<const char*> texts;
        std::string console;
        uint16_t lineCountAfter;
        size_t keysUsed;
    } cases[] = {
        {"three one-line texts", 2, {"a\n", "b\n", "c\n"}, "a\nb\n" + kPrompt + "c\n", 1, 1},
        {"one five-line text", 2, {"1\n2\n3\n4\n5"}, "1\n2\n" + kPrompt + "3\n4\n" + kPrompt + "5", 0, 2},
        {"pieces without newline", 2, {"x", "y\n", "z", "\n"}, "xy\nz\n" + kPrompt, 0, 1},
        {"no paging", 0, {"1\n2\n3\n4\n"}, "1\n2\n3\n4\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        out.clear();
        OsVxPrint* p = OsVxPrint::getInstance();
        p->closeLog();  // a run holds the log open; each case starts as a new run
        std::remove("TorvaSAS.log");
        p->setLineCount(0);
        p->setPageLength(c.pageLength);
        // Six keys are fed, so six minus those still pending is the number of prompts that took
        // one.
        sim::SimConsole::instance().feedKeys("qwerty");
        std::string all;
        for (const char* t : c.texts) {
            p->print(t);
            all += t;
        }
        EXPECT_EQ(out, c.console);
        EXPECT_EQ(p->getLineCount(), c.lineCountAfter);
        EXPECT_EQ(6 - sim::SimConsole::instance().pendingFedKeys(), c.keysUsed);
        EXPECT_EQ(readTextFile("TorvaSAS.log"), all);  // whole texts, never the prompt
        // Drops the unused keys so that the next case again starts with exactly six.
        sim::SimConsole::instance().reset();
        sim::SimConsole::instance().setFeedOnly(true);
    }
}

TEST_F(ConsoleTest, PagerDoesNotBlockWhenNoKeyCanCome) {
    OsVxPrint::getInstance()->setPageLength(1);
    OsVxPrint::getInstance()->print("a\nb\n");  // no keys fed: the wait ends at once
    EXPECT_EQ(out, "a\n" + kPrompt + "b\n" + kPrompt);
}

TEST_F(ConsoleTest, OutputModeBitsSelectConsoleAndLogCopy) {
    OsVxPrint* p = OsVxPrint::getInstance();
    p->setPageLength(1);
    p->setOutputMode(VxPrint::kLogCopyOn);  // silent
    p->print("quiet\n");
    EXPECT_EQ(out, "");
    // With the console off, a full page neither counts nor prompts, although the page length is 1.
    EXPECT_EQ(p->getLineCount(), 0);
    EXPECT_EQ(readTextFile("TorvaSAS.log"), "quiet\n");

    p->setOutputMode(VxPrint::kConsoleOn);  // no log copy
    p->setPageLength(0);
    // A new name is needed because the print above has already created TorvaSAS.log.
    p->setLogFileName("other.log");
    p->print("shown\n");
    EXPECT_EQ(out, "shown\n");
    EXPECT_FALSE(fileExists("other.log"));
}

TEST_F(ConsoleTest, EmptyTextStillCreatesTheLogAndPercentSignsPassUnchanged) {
    OsVxPrint* p = OsVxPrint::getInstance();
    p->setLogFileName("copy.log");
    p->print("");
    EXPECT_EQ(out, "");
    ASSERT_TRUE(fileExists("copy.log"));
    EXPECT_EQ(readTextFile("copy.log"), "");
    p->print("100%d %s %n\n");
    printString("%x");
    EXPECT_EQ(out, "100%d %s %n\n%x");
    EXPECT_EQ(readTextFile("copy.log"), "100%d %s %n\n%x");
    EXPECT_EQ(p->getLogFileName(), string("copy.log"));
}

TEST_F(ConsoleTest, WithoutSinkTextGoesToStdout) {
    OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr);
    testing::internal::CaptureStdout();
    // The text on both sides shows that the message keeps its place among other stdout writes.
    std::fputs("before ", stdout);
    printMessage(0x31001, 2);
    std::fputs("after", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before \nController Count: 2.\nafter");
}
