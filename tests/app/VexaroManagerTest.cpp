/*
 * Feeds whole command lines through the tokenizer and lets VexaroManager apply the global options
 * in them, then checks the effect on the printer, the debug level and the log modes. A flag string
 * shows which tokens were taken as global options. Manager, printer and logger are shared objects
 * that outlive a test, so the fixture resets the log files after each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/Tokenizer.h"
#include "app/VexaroManager.h"
#include "core/LogFiles.h"
#include "core/VxPrint.h"
#include "tests/core/ConsoleTest.h"

namespace {

class GlobalOptionsTest : public vxtest::ConsoleTest {
protected:
    void TearDown() override {
        resetLogFiles();
        ConsoleTest::TearDown();
    }

    // Tokenizes an accepted line and applies its global options; returns the
    // used flags as a string of 0 and 1.
    std::string apply(const char* line) {
        ArrayList<Token*>* tokens = tokenizer_.tokenize(line);
        EXPECT_NE(tokens, nullptr) << line;
        if (!tokens) return "";
        VexaroManager::getInstance()->applyGlobalOptions(tokens);
        std::string used;
        // One digit per token, so an option and its value count separately: "-PdList -aALL -Page
        // 20 " gives "0011".
        for (uint8_t i = 0; i < tokens->getCount(); ++i) used += tokens->get(i)->isUsed() ? '1' : '0';
        return used;
    }

    OsVxPrint* printer() { return OsVxPrint::getInstance(); }
    Tokenizer tokenizer_;
};

TEST_F(GlobalOptionsTest, PageLength) {
    struct Case {
        const char* line;
        uint8_t pageLength;
        const char* used;
    };
    // Without a value the length becomes 24. 256 does not fit in eight bits and ends as 0.
    const Case cases[] = {
        {"-PdList -aALL -Page ", 24, "001"},
        {"-PdList -aALL -Page 20 ", 20, "0011"},
        {"-PdList -aALL -Page 0 ", 0, "0011"},
        {"-PdList -aALL -Page 256 ", 0, "0011"},
    };
    for (const auto& c : cases) {
        // A length no case expects, so an option that had no effect would show.
        printer()->setPageLength(77);
        Tokenizer tokenizer;
        ArrayList<Token*>* tokens = tokenizer.tokenize(c.line);
        ASSERT_NE(tokens, nullptr) << c.line;
        VexaroManager::getInstance()->applyGlobalOptions(tokens);
        EXPECT_EQ(printer()->getPageLength(), c.pageLength) << c.line;
        std::string used;
        for (uint8_t i = 0; i < tokens->getCount(); ++i) used += tokens->get(i)->isUsed() ? '1' : '0';
        EXPECT_EQ(used, c.used) << c.line;
    }
}

TEST_F(GlobalOptionsTest, DebugLevelKeepsAtMostFour) {
    for (auto [line, level] :
         {std::pair{"-PdList -aALL -SetDbgLevel 9 ", 4}, std::pair{"-PdList -aALL -SetDbgLevel 260 ", 4},
          std::pair{"-PdList -aALL -SetDbgLevel 2 ", 2}}) {
        Tokenizer tokenizer;
        ArrayList<Token*>* tokens = tokenizer.tokenize(line);
        ASSERT_NE(tokens, nullptr);
        VexaroManager::getInstance()->applyGlobalOptions(tokens);
        EXPECT_EQ(debugLogger().getLevel(), level) << line;
    }
}

TEST_F(GlobalOptionsTest, SilentNoLogNewFile) {
    EXPECT_EQ(apply("-PdList -aALL -Silent -NoLog -NewFile "), "00111");
    // -Silent takes 1 off the mode and -NoLog takes 2, which leaves 0; with -Silent alone it is 2,
    // as the help line test shows.
    EXPECT_EQ(printer()->getOutputMode(), 0);
    // The later option wins: both logs in new-file mode.
    EXPECT_EQ(getDebugLogMode(), kLogModeNewFile);
    EXPECT_EQ(getCommandLogMode(), kLogModeNewFile);
}

TEST_F(GlobalOptionsTest, LogFileNamesAndAppend) {
    // Both file names are marked along with their options, while -Append stays unmarked although
    // it is a global option.
    EXPECT_EQ(apply("-PdList -aALL -AppLogFile a.log -LogFile b.log -Append "), "0011110");
    EXPECT_EQ(std::string(printer()->getLogFileName().c_str()), "b.log");
    EXPECT_EQ(printer()->getOutputMode(), 3);
}

TEST_F(GlobalOptionsTest, HelpLineOptionsApplyToo) {
    EXPECT_EQ(apply("-h -Silent "), "01");
    EXPECT_EQ(printer()->getOutputMode(), 2);
}

TEST_F(GlobalOptionsTest, RunWithoutParserEndsWithLogCopyOff) {
    EXPECT_EQ(VexaroManager::getInstance()->run("-AdpRaidInfo -aALL -NoLog "), 0xFFFFFFFFu);
    EXPECT_EQ(out, "\r" + std::string(37, ' ') + "\n");
    // Mode 1 keeps the console and drops the log copy.
    EXPECT_EQ(printer()->getOutputMode(), 1);
    // The global options were not applied.
    EXPECT_EQ(getDebugLogMode(), kLogModeAppend);
}

}  // namespace
