// The run driver's parser steps: lookup, global options before the parse,
// the parse into records and the message for a failed parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/ExitCode.h"
#include "cli/ParserFactory.h"
#include "app/VexaroManager.h"
#include "core/VxPrint.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// A parser with the usual parse, standing in for a command family's parser.
class StandInParser : public Parser {
public:
    explicit StandInParser(uint16_t code) : Parser(code) {}
    static Parser* create(unsigned short code) { return new StandInParser(code); }
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override {
        // The driver creates the parser through the factory and the test never holds the instance,
        // so the results are kept in static members.
        ++parses;
        silentWasApplied = false;
        // Runs before processTokens(), which may mark tokens itself. A -Silent token already used
        // at this point must have been handled by the driver.
        for (uint8_t i = 0; i < tokens->getCount(); ++i)
            if (tokens->get(i)->getCode() == TOKEN_SILENT && tokens->get(i)->isUsed())
                silentWasApplied = true;
        // A non-zero result means that the tokens were refused; the null returned here is what the
        // driver reports as a failed parse.
        if (processTokens(tokens) != 0) return nullptr;
        return buildRecords(
            [this](uint8_t adapter) -> ParsedObject* { return new Record(commandId, adapter); });
    }
    class Record : public ParsedObject {
    public:
        Record(uint16_t id, uint8_t adapter) : ParsedObject(id, adapter) {}
        ParsedObject* clone() override { return new Record(commandId, adapterNumber); }
    };
    static inline int parses = 0;
    static inline bool silentWasApplied = false;
};

// Resets the shared printer before and after a test, because options such as -Silent change its
// output mode and would carry over. The parse counter is static too and starts again at zero.
class ParserRunTest : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        OsVxPrint::getInstance()->reset();
        StandInParser::parses = 0;
    }
    void TearDown() override { OsVxPrint::getInstance()->reset(); }
    static void standIn(uint16_t code) {
        ParserFactory::getInstance()->registerParser(
            code, makeCBFunctor1wRet<unsigned short, Parser*>(&StandInParser::create));
    }
    // A missing log reads as empty text, so a test can compare the result without first checking
    // that the file exists.
    std::string logCopy() {
        return vxtest::fileExists("TorvaSAS.log") ? vxtest::readTextFile("TorvaSAS.log") : "";
    }
};

TEST_F(ParserRunTest, FailedParseIsReportedAndCopiedToTheLog) {
    standIn(TOKEN_ADPALLINFO);
    vxtest::ConsoleCapture console;
    EXPECT_EQ(kFailed, VexaroManager::getInstance()->run("-AdpAllInfo -a251 "));
    EXPECT_EQ(1, StandInParser::parses);
    const std::string expected =
        "Invalid Adapter number.\nFailed to parse command. Use -h option for usage.\n";
    // The console may hold other output around the message, so it is searched; the log copy must
    // match exactly.
    EXPECT_NE(std::string::npos, console.text().find(expected)) << console.text();
    EXPECT_EQ(expected, logCopy());
}

TEST_F(ParserRunTest, GlobalOptionsAreAppliedBeforeTheParse) {
    standIn(TOKEN_ADPALLINFO);
    VexaroManager::getInstance()->run("-AdpAllInfo -a0 -Silent ");
    EXPECT_EQ(1, StandInParser::parses);
    EXPECT_TRUE(StandInParser::silentWasApplied);
    // The console bit must be cleared in the output mode, while the check above shows that this
    // happened before the parse.
    EXPECT_EQ(0, OsVxPrint::getInstance()->getOutputMode() & VxPrint::kConsoleOn);
}

TEST_F(ParserRunTest, AppendOptionIsReportedAsUnexpected) {
    standIn(TOKEN_ADPALLINFO);
    vxtest::ConsoleCapture console;
    VexaroManager::getInstance()->run("-AdpAllInfo -a0 -Append ");
    EXPECT_EQ(1, StandInParser::parses);
    EXPECT_NE(std::string::npos,
              console.text().find("Unexpected parameter Append given in the command line.\n"))
        << console.text();
}

TEST_F(ParserRunTest, CommandWordWithoutParserEndsTheRunSilently) {
    vxtest::ConsoleCapture console;
    // 17 is accepted by the grammar, but no parser class claims it.
    EXPECT_EQ(nullptr, ParserFactory::getInstance()->create(17));
    // The missing "Invalid input" text shows that the line passed the grammar, so the failure
    // comes from the empty slot. The log copy must not have been switched on by then.
    EXPECT_EQ(kFailed, VexaroManager::getInstance()->run("-AdpSetSasA 5 -a0 "));
    EXPECT_EQ(std::string::npos, console.text().find("Invalid input")) << console.text();
    EXPECT_EQ(0, OsVxPrint::getInstance()->getOutputMode() & VxPrint::kLogCopyOn);
    EXPECT_EQ("", logCopy());
}

TEST_F(ParserRunTest, NoSecretReachesAnyLogFile) {
    standIn(TOKEN_CREATESECURITYKEY);
    const char* const key = "Vx-Key_4711!";
    vxtest::ConsoleCapture console;
    VexaroManager::getInstance()->run(
        std::string("-CreateSecurityKey -SecurityKey ").append(key).append(" -a0 ").c_str());
    EXPECT_EQ(1, StandInParser::parses);
    // The stand-in does not consume the key, so it is reported, masked.
    EXPECT_NE(std::string::npos, console.text().find("Unexpected parameter ******** given"))
        << console.text();
    EXPECT_EQ(std::string::npos, console.text().find(key));
    int files = 0;
    // Looks at whatever the run left in the current directory, not just at one known log name.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        ++files;
        EXPECT_EQ(std::string::npos, vxtest::readTextFile(entry.path().string()).find(key)) << entry.path();
    }
    // Without a file the loop above would check nothing and pass, so at least one must exist.
    EXPECT_GE(files, 1);
}

}  // namespace
