// The battery command's line: the option words (the last one wins, none
// means everything), the schedule's weekday and hour, the gas-gauge offset
// and byte count in their fixed places, and one record per adapter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/EventsAndMonitoring/AdpBbuParser.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Holds copies of the records, so a test needs no cleanup. The ok flag keeps a refused line apart
// from an accepted one that gave no record of the expected type.
struct BbuParsed {
    bool ok = false;
    std::vector<AdpBbuPo> records;
};

// Parses the line, copies the records by value and frees the originals and their list before
// returning, so the tests work on copies that have to stand on their own, file name included.
BbuParsed parseBbu(vxtest::TokenList& tokens) {
    std::unique_ptr<Parser> parser(createParser<AdpBbuParser>(TOKEN_ADPBBUCMD));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    BbuParsed p;
    p.ok = records != nullptr;
    if (records == nullptr) return p;
    for (uint8_t i = 0; i < records->getCount(); ++i) {
        auto* r = dynamic_cast<AdpBbuPo*>(records->get(i));
        // A record of another type is left out of the copies but still deleted. The at(0) calls in
        // the tests then throw instead of reading past the end, which fails the test.
        if (r != nullptr) p.records.push_back(*r);
        delete records->get(i);
    }
    delete records;
    return p;
}

TEST(AdpBbuParser, OptionWordsAndTheirWords) {
    {
        vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_ADAPTER), num(0)};
        BbuParsed p = parseBbu(t);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.records.at(0).getOption(), AdpBbuParser::Everything);
    }
    {
        // Two option words on one line are no error: the design word comes last and replaces the
        // status word.
        vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_GETBBUSTATUS), word(TOKEN_GETBBUDESIGNINFO),
                            word(TOKEN_ADAPTER), num(0)};
        BbuParsed p = parseBbu(t);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.records.at(0).getOption(), AdpBbuParser::GetDesign);
    }
    {
        // The file word belongs to the properties option, and its text has to survive the copying
        // in parseBbu.
        vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_SETBBUPROPERTIES),
                            word(TOKEN_FILE),      word(TOKEN_ALPHANUM_CONSTANT, "props.txt"),
                            word(TOKEN_ADAPTER),   num(1)};
        BbuParsed p = parseBbu(t);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.records.at(0).getOption(), AdpBbuParser::SetProperties);
        EXPECT_EQ(std::string(p.records.at(0).getFileName().c_str()), "props.txt");
        EXPECT_EQ(p.records.at(0).getAdapterNumber(), 1);
    }
}

TEST(AdpBbuParser, GasGaugeOffsetIsHexAndSixteenBitsWide) {
    struct Case {
        const char* hex;
        bool ok;
        uint32_t offset;
    };
    // The 0x prefix may be missing, and prefix and digits may be in either case: 1A is 1 * 16 + 10
    // = 26. 0xFFFF is the largest offset accepted. 0x12345 needs 17 bits and is refused, and the
    // last text has 19 hex digits, more than 64 bits can hold, so it must not wrap round to a
    // small value.
    for (const Case& k : {Case{"0x1A", true, 26}, Case{"1a", true, 26}, Case{"0XfFfF", true, 0xFFFF},
                          Case{"0x12345", false, 0}, Case{"123456789abcdef0123", false, 0}}) {
        SCOPED_TRACE(k.hex);
        vxtest::TokenList t{word(TOKEN_ADPBBUCMD),  word(TOKEN_GETGGEEPDATA),
                            word(TOKEN_OFFSET),     word(TOKEN_ALPHANUM_CONSTANT, k.hex),
                            word(TOKEN_NUMBYTES),   num(2),
                            word(TOKEN_ALL_ADAPTER)};
        BbuParsed p = parseBbu(t);
        ASSERT_EQ(p.ok, k.ok);
        if (!k.ok) continue;
        EXPECT_EQ(p.records.at(0).getOption(), AdpBbuParser::GetGasGauge);
        EXPECT_EQ(p.records.at(0).getOffset(), k.offset);
        // The byte count is an ordinary number token, whereas the offset arrives as a free word
        // and is read as hexadecimal.
        EXPECT_EQ(p.records.at(0).getNumBytes(), 2u);
    }
    // Without its words in their places both stay 0.
    vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_GETGGEEPDATA), word(TOKEN_ADAPTER), num(0)};
    BbuParsed p = parseBbu(t);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.records.at(0).getOffset(), 0u);
    EXPECT_EQ(p.records.at(0).getNumBytes(), 0u);
}

TEST(AdpBbuParser, ScheduleWordsWeekdayAndHour) {
    // day and hour are the stored numbers, with 0xFF where the line sets none. In refused rows the
    // last three fields are fillers.
    struct Case {
        const char* name;
        std::vector<vxtest::Tok> words;
        bool ok;
        uint8_t scheduleOption;
        uint8_t day;
        uint8_t hour;
    };
    // Weekdays are three letters in any case, with MON stored as 1 and SAT as 6. The full word
    // MONDAY is refused, so the match covers the whole word and not just its start. 23 is the last
    // valid hour. The learn option without a word after it is refused and does not fall back to
    // the info form.
    const Case cases[] = {
        {"disable", {word(TOKEN_DISABLE)}, true, AdpBbuParser::ScheduleDisable, 0xFF, 0xFF},
        {"info", {word(TOKEN_PRINFO)}, true, AdpBbuParser::ScheduleInfo, 0xFF, 0xFF},
        {"start, any case",
         {word(TOKEN_STARTTIME), word(TOKEN_ALPHANUM_CONSTANT, "mOn"), num(3)},
         true,
         AdpBbuParser::ScheduleStart,
         1,
         3},
        {"saturday 23",
         {word(TOKEN_STARTTIME), word(TOKEN_ALPHANUM_CONSTANT, "SAT"), num(23)},
         true,
         AdpBbuParser::ScheduleStart,
         6,
         23},
        {"hour 24", {word(TOKEN_STARTTIME), word(TOKEN_ALPHANUM_CONSTANT, "MON"), num(24)}, false, 0, 0, 0},
        {"monday", {word(TOKEN_STARTTIME), word(TOKEN_ALPHANUM_CONSTANT, "MONDAY"), num(3)}, false, 0, 0, 0},
        {"no schedule word", {}, false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_SCHEDULELEARN)};
        for (const vxtest::Tok& w : k.words) t.add(w);
        // The adapter option goes last, which also keeps the hour from being the final word of the
        // line.
        t.add(word(TOKEN_ALL_ADAPTER));
        BbuParsed p = parseBbu(t);
        ASSERT_EQ(p.ok, k.ok);
        if (!k.ok) continue;
        const AdpBbuPo& r = p.records.at(0);
        EXPECT_EQ(r.getOption(), AdpBbuParser::ScheduleLearn);
        EXPECT_EQ(r.getScheduleOption(), k.scheduleOption);
        EXPECT_EQ(r.getScheduleDay(), k.day);
        EXPECT_EQ(r.getScheduleHour(), k.hour);
        // The copy every adapter gets keeps them.
        std::unique_ptr<ParsedObject> copy(const_cast<AdpBbuPo&>(r).clone());
        auto* c = dynamic_cast<AdpBbuPo*>(copy.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getScheduleDay(), k.day);
        EXPECT_EQ(c->getScheduleHour(), k.hour);
    }
    // The hour must not end the line.
    vxtest::TokenList t{word(TOKEN_ADPBBUCMD), word(TOKEN_SCHEDULELEARN), word(TOKEN_STARTTIME),
                        word(TOKEN_ALPHANUM_CONSTANT, "MON"), num(3)};
    // MON and 3 are the values accepted in the table above, so what fails here is the position of
    // the hour alone.
    EXPECT_FALSE(parseBbu(t).ok);
}

// An empty class that gives the whole-tool tests a suite name of their own, apart from the tests
// that call the parser directly.
class AdpBbuCommandLine : public vxtest::InProcessToolRunTest {};

// The parser tests above see a bad hour or day as nothing more than a null result. Running the
// whole tool shows the message that goes with it.
TEST_F(AdpBbuCommandLine, ScheduleWordsThatDoNotCheckOutSayWhy) {
    // Has to come before the first run; both command lines then work on the same preset.
    installPreset("default");
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const Case cases[] = {
        {{"-AdpBbuCmd", "-ScheduleLearn", "-StartTime", "MON", "24", "-a0"}, "Invalid Hour!\n"},
        {{"-AdpBbuCmd", "-ScheduleLearn", "-StartTime", "MONDAY", "3", "-a0"},
         "Invalid Day! Check help File.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        auto r = run(k.words);
        // The reason and the general failure line are searched as one text, so they must follow
        // each other directly and in this order. Other output before or after them is allowed, and
        // the full output is printed when the search fails.
        EXPECT_NE(r.out.find(std::string(k.message) + "Failed to parse command. Use -h option for usage.\n"),
                  std::string::npos)
            << r.out;
        // The message alone is not enough: a script that calls the tool has to see the failure in
        // the exit code.
        EXPECT_NE(r.exitCode, 0u);
    }
}

}  // namespace
