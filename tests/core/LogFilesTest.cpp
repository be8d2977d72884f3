/*
 * Checks the debug log, VxDbg.log, and the command log, Vexaro.log: line layout, level threshold,
 * file mode and message text. The fixture pins the clock and time zone, so whole lines can be
 * compared, and builds on ConsoleTest for the captured console and fresh log state. Messages are
 * chosen by id, and the two logs have separate text tables and modes.
 */
#include "core/LogFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ConsoleTest.h"
#include "core/CorvinaLog.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/os/SimClock.h"

using vxtest::fileExists;
using vxtest::readTextFile;

namespace {

class LogTest : public vxtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The pinned time is built with timegm, so local time has to be UTC for the logged hour to
        // match; tzset makes the change take effect.
        setenv("TZ", "UTC", 1);
        tzset();
        // 1 March 2013, 09:05:07.
        std::tm t{};
        // Years count from 1900 and months from zero, so 113 and 2 stand for March 2013.
        t.tm_year = 113;
        t.tm_mon = 2;
        t.tm_mday = 1;
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 7;
        // The clock takes milliseconds; the extra 250 must not show, since log lines stop at whole
        // seconds.
        sim::SimClock::instance().pin(static_cast<int64_t>(timegm(&t)) * 1000 + 250);
    }
    void TearDown() override {
        // The clock is a shared instance, so leaving it pinned would carry this time into later
        // tests.
        sim::SimClock::instance().unpin();
        ConsoleTest::TearDown();
    }
};

}  // namespace

TEST_F(LogTest, LineFormatAtAPinnedTime) {
    logDebugMessage("CfgCp.cpp", 120, 3, 3, 0x301, kDcmdPdGetList, 0x2Du);
    EXPECT_EQ(readTextFile("VxDbg.log"),
              "03/01/2013 09:05:07  (Command Tool)(Error) CfgCp.cpp 120 : "
              "CBX opcode 0x02010000 returned with error code 0x0000002d\n");
    // Module 12 and level 7 lie beyond the known names and fall back to Unknown Module and Fatal.
    logCommandMessage("AdpCp.cpp", 7, 12, 7, 0x300);
    EXPECT_EQ(
        readTextFile("Vexaro.log"),
        "03/01/2013 09:05:07  (Unknown Module)(Fatal) AdpCp.cpp 7 : AdpAllInfo option execution started\n");
    EXPECT_EQ(out, "");
}

// A message is written when its level is at least the threshold. Thresholds above 4 are cut to 4,
// so after setting 9 a level 3 message is dropped and a level 4 message is kept.
TEST_F(LogTest, ThresholdsDecideWhatIsWritten) {
    struct Case {
        uint8_t setLevel;
        uint8_t level;
        bool written;
    } cases[] = {{3, 0, false}, {3, 3, true}, {9, 3, false}, {9, 4, true}, {0, 0, true}, {4, 7, true}};
    for (const auto& c : cases) {
        // Removing the file first makes its existence tell about the current case alone.
        std::remove("./VxDbg.log");
        setDebugLogLevel(c.setLevel);
        logDebugMessage("f.cpp", 1, 3, c.level, 0x001);
        EXPECT_EQ(fileExists("VxDbg.log"), c.written) << int(c.setLevel) << "/" << int(c.level);
    }
    EXPECT_EQ(debugLogger().getLevel(), 4);
    EXPECT_NE(readTextFile("VxDbg.log").find("(Command Tool)(Fatal)"), std::string::npos);
}

TEST_F(LogTest, NamesFallBackForLargeNumbers) {
    CorvinaLog* n = CorvinaLog::getInstance();
    EXPECT_EQ(n->getModuleName(0), string("Corvina Monitor"));
    EXPECT_EQ(n->getModuleName(2), string("Vazuzizu Wrapper"));
    EXPECT_EQ(n->getModuleName(8), string("Unknown Module"));
    EXPECT_EQ(n->getModuleName(255), string("Unknown Module"));
    EXPECT_EQ(n->getLevelName(2), string("Warning"));
    EXPECT_EQ(n->getLevelName(5), string("Fatal"));
}

TEST_F(LogTest, OffModeWritesNoFile) {
    setDebugLogMode(2);
    setCommandLogMode(7);  // clamped to off
    EXPECT_EQ(getCommandLogMode(), 2);
    logDebugMessage("f.cpp", 1, 3, 4, 0x000);
    logCommandMessage("f.cpp", 1, 3, 4, 0x300);
    logCommandTextAndPrint("f.cpp", 1, 3, 4, "still printed\n");
    EXPECT_FALSE(fileExists("VxDbg.log"));
    EXPECT_FALSE(fileExists("Vexaro.log"));
    EXPECT_EQ(out, "still printed\n");
}

TEST_F(LogTest, NewFileModeEmptiesOnceThenAppends) {
    vxtest::writeFile("Vexaro.log", "old run\n");
    // Mode 1 empties the file at the first write, which drops "old run", while the second write
    // must append.
    setCommandLogMode(1);
    logCommandMessage("a.cpp", 1, 3, 0, 0x306);
    logCommandMessage("a.cpp", 2, 3, 0, 0x307);
    EXPECT_EQ(
        readTextFile("Vexaro.log"),
        "03/01/2013 09:05:07  (Command Tool)(Debug) a.cpp 1 : LdAdd option execution started\n"
        "03/01/2013 09:05:07  (Command Tool)(Debug) a.cpp 2 : LdAdd option execution completed successfully\n");
}

TEST_F(LogTest, CommandLogWritesOnlyItsTextsAsTheyStand) {
    // These ids have no text that the command log writes, and the file is not even created for
    // them.
    for (uint16_t id : {0x308, 0x200, 0x000, 0x320, 0x900}) logCommandMessage("a.cpp", 1, 3, 0, id);
    EXPECT_FALSE(fileExists("Vexaro.log"));
    // The percent sign must survive, so the text cannot be used as a format. The log adds its own
    // newline after the one in the text, while the console gets the text unchanged.
    logCommandTextAndPrint("b.cpp", 9, 3, 1, "50%d\n");
    EXPECT_EQ(readTextFile("Vexaro.log"), "03/01/2013 09:05:07  (Command Tool)(Info) b.cpp 9 : 50%d\n\n");
    EXPECT_EQ(out, "50%d\n");
    EXPECT_EQ(getDebugLogText(0x302),
              string("Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d"));
    EXPECT_EQ(getDebugLogText(0x303).length(), 0);
    EXPECT_EQ(getCommandLogText(0x0300), string("AdpAllInfo option execution started"));
}

TEST_F(LogTest, DebugTextIsCutToItsBuffer) {
    const std::string name(3000, 'n');
    // The fixed words take 34 characters, so 989 of the 3000 n's fit within the 1023 kept. The
    // line head and the final newline are outside that cut.
    logDebugMessage("f.cpp", 1, 3, 3, 0x300, name.c_str());
    const std::string head = "03/01/2013 09:05:07  (Command Tool)(Error) f.cpp 1 : ";
    EXPECT_EQ(readTextFile("VxDbg.log"),
              head + ("Fatal error - failed to open file " + name).substr(0, 1023) + "\n");
}
