// The patrol-read parser and the start time it shares with the schedule: the
// option word, its numbers and their limits, and the calendar check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/ParserFactory.h"
#include "cli/ParserTestSupport.h"
#include "parsers/AdapterSettings/AdpPrParser.h"
#include "parsers/AdapterSettings/StartTimeOption.h"

namespace {

using vxtest::num;
using vxtest::TokenList;
using vxtest::word;

// The records of one parse, released with it.
struct PrParsed {
    // Members are destroyed after the destructor body has run, so the parser outlives the records
    // deleted there.
    std::unique_ptr<Parser> parser;
    ArrayList<ParsedObject*>* records = nullptr;
    // Owns the list as well as the records in it; a refused line leaves records null and there is
    // nothing to release.
    ~PrParsed() {
        if (records == nullptr) return;
        for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
        delete records;
    }
};

// Fills a struct of the caller, because PrParsed, with its unique_ptr and its own destructor, can
// be neither copied nor moved. Use a new struct for each call: a second parse into the same one
// would overwrite records without freeing the first list.
void parse(TokenList& line, PrParsed& out) {
    out.parser.reset(createParser<AdpPrParser>(TOKEN_ADPPR));
    out.records = out.parser->parse(line.get());
}

TEST(AdpPrParser, OptionAndValueGoToOneRecordPerAdapter) {
    TokenList line{
        word(TOKEN_ADPPR), word(TOKEN_MAXCONCURRENT_PD), num(255), word(TOKEN_ADAPTER), num(0), num(2)};
    PrParsed p;
    parse(line, p);
    ASSERT_NE(p.records, nullptr);
    ASSERT_EQ(p.records->getCount(), 2);
    for (uint8_t i = 0; i < 2; ++i) {
        auto* r = dynamic_cast<AdpPrParsedObject*>(p.records->get(i));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getOption(), TOKEN_MAXCONCURRENT_PD);
        EXPECT_EQ(r->getValue(), 255);
        // The line names adapters 0 and 2, so record 1 must carry 2; a record numbered by its
        // position would fail here.
        EXPECT_EQ(r->getAdapterNumber(), i * 2);
        EXPECT_EQ(r->getStartTime()->tm_year, 0) << "no start time given";
    }
    // The second record is cloned because its adapter number is not 0, so a clone that left the
    // number at zero would be noticed.
    std::unique_ptr<ParsedObject> copy(p.records->get(1)->clone());
    auto* c = dynamic_cast<AdpPrParsedObject*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getOption(), TOKEN_MAXCONCURRENT_PD);
    EXPECT_EQ(c->getValue(), 255);
    EXPECT_EQ(c->getAdapterNumber(), 2);
}

// The widest value each option takes; one more is refused with the range,
// never cut to fit.
TEST(AdpPrParser, NumbersAboveTheirFieldAreRefusedWithTheRange) {
    struct Case {
        uint16_t option;
        // Wide enough to hand the parser the numbers uncut. Cut to a byte, 256 would read as 0,
        // and so would 65536 cut to 16 bits; both would then pass as valid.
        uint32_t value;
        bool accepted;
        // The whole console output expected, so an accepted number must print nothing at all.
        const char* shown;
    } const cases[] = {
        {TOKEN_PRSETDELAY, 0, true, ""},
        {TOKEN_PRSETDELAY, 65535, true, ""},
        {TOKEN_PRSETDELAY, 65536, false, "Invalid value provided! Valid values are 0 ~ 65535.\n"},
        {TOKEN_MAXCONCURRENT_PD, 0, true, ""},
        {TOKEN_MAXCONCURRENT_PD, 255, true, ""},
        {TOKEN_MAXCONCURRENT_PD, 256, false, "Invalid value provided! Valid values are 0 ~ 255.\n"},
        {TOKEN_MAXCONCURRENT_PD, 65536, false, "Invalid value provided! Valid values are 0 ~ 255.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.option) + " " + std::to_string(k.value));
        TokenList line{word(TOKEN_ADPPR), word(k.option), num(k.value), word(TOKEN_ADAPTER), num(0)};
        // Has to exist before the parse to catch what the parser prints.
        vxtest::ConsoleCapture console;
        PrParsed p;
        parse(line, p);
        EXPECT_EQ(p.records != nullptr, k.accepted);
        EXPECT_EQ(console.text(), k.shown);
        // The EXPECT above does not stop the test, so the pointer is checked again before it is
        // used.
        if (k.accepted && p.records != nullptr) {
            EXPECT_EQ(dynamic_cast<AdpPrParsedObject*>(p.records->get(0))->getValue(), k.value);
        }
    }
}

TEST(AdpPrParser, TheOptionWordMustFollowTheCommandWord) {
    // In turn: the option word after the adapter selection, no option word, the adapter word where
    // the delay should stand, and a word that is not one of this command's options.
    TokenList adapterFirst{word(TOKEN_ADPPR), word(TOKEN_ADAPTER), num(0), word(TOKEN_START)};
    TokenList missing{word(TOKEN_ADPPR)};
    TokenList noNumber{word(TOKEN_ADPPR), word(TOKEN_PRSETDELAY), word(TOKEN_ADAPTER), num(0)};
    TokenList foreign{word(TOKEN_ADPPR), word(TOKEN_MODESEQ), word(TOKEN_ADAPTER), num(0)};
    for (TokenList* line : {&adapterFirst, &missing, &noNumber, &foreign}) {
        PrParsed p;
        parse(*line, p);
        EXPECT_EQ(p.records, nullptr);
    }
    TokenList start{word(TOKEN_ADPPR), word(TOKEN_START), word(TOKEN_ALL_ADAPTER)};
    PrParsed p;
    parse(start, p);
    ASSERT_NE(p.records, nullptr);
    EXPECT_EQ(dynamic_cast<AdpPrParsedObject*>(p.records->get(0))->getOption(), TOKEN_START);
    // TOKEN_START takes no number, and the record says so with kNoValue.
    EXPECT_EQ(dynamic_cast<AdpPrParsedObject*>(p.records->get(0))->getValue(), AdpPrParser::kNoValue);
}

TEST(StartTimeOption, DatesTheCalendarHasAndHoursOfTheDay) {
    struct Case {
        // The refused rows cover 29 February 2023, 30 February, 31 November, month 0, month 13 and
        // day 0. The last day of 1999 exists but is refused, while 29 February 2000 is accepted,
        // so the year has a lower limit as well.
        uint32_t date;
        uint32_t hour;
        bool accepted;
    } const cases[] = {
        {20240229, 0, true},  {20230229, 0, false}, {20000229, 23, true},  {20260230, 1, false},
        {20261131, 1, false}, {20261130, 1, true},  {19991231, 1, false},  {20260001, 1, false},
        {20261301, 1, false}, {20260100, 1, false}, {20260101, 24, false}, {20261231, 23, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.date) + " " + std::to_string(k.hour));
        TokenList line{word(TOKEN_START_TIME), num(k.date), num(k.hour), word(TOKEN_ADAPTER)};
        tm start{};
        // The index 0 is the position of TOKEN_START_TIME; the date and the hour are read from the
        // two tokens after it. A return of 0 means success.
        EXPECT_EQ(takeStartTime(line.get(), 0, &start) == 0, k.accepted);
        if (!k.accepted) continue;
        // tm counts years from 1900 and months from 0: 20240229 gives 2024 - 1900 = 124, month 2 -
        // 1 = 1 and day 29.
        EXPECT_EQ(start.tm_year, static_cast<int>(k.date / 10000 - 1900));
        EXPECT_EQ(start.tm_mon, static_cast<int>(k.date / 100 % 100 - 1));
        EXPECT_EQ(start.tm_mday, static_cast<int>(k.date % 100));
        EXPECT_EQ(start.tm_hour, static_cast<int>(k.hour));
        EXPECT_EQ(start.tm_min, 0);
        // The option word and both numbers are marked as taken, while the adapter word must stay
        // free for the adapter selection.
        EXPECT_TRUE(line.used(0) && line.used(1) && line.used(2));
        EXPECT_FALSE(line.used(3));
    }
    // The adapter word stands where the hour is expected, so the date alone is not enough.
    TokenList noHour{word(TOKEN_START_TIME), num(20260101), word(TOKEN_ADAPTER)};
    tm start{};
    EXPECT_EQ(takeStartTime(noHour.get(), 0, &start), kFailed);
}

}  // namespace
