// The consistency-check schedule parser: which action a line chooses, what
// rides along with a mode, and the delay's limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/ParserTestSupport.h"
#include "parsers/AdapterSettings/AdpCCSchedParser.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::TokenList;
using vxtest::word;

// Drives the schedule parser with whole command lines and compares the action, mode, delay, start
// time and excluded drives of the record it returns. Each test fills one of these holders through
// parse(), which keeps the parser and its records together and frees both at scope end, even when
// a fatal check leaves the test early. A null record list means the line was rejected.
struct Parsed {
    std::unique_ptr<Parser> parser;
    ArrayList<ParsedObject*>* records = nullptr;
    // The destructor body runs before the members are destroyed, so the records are deleted while
    // the parser still exists.
    ~Parsed() {
        if (records == nullptr) return;
        for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
        delete records;
    }
    // Needs a non-null record list, so callers check that first. The result is null if the record
    // is of another type.
    AdpCCSchedParsedObject* first() { return dynamic_cast<AdpCCSchedParsedObject*>(records->get(0)); }
};

// Fills a caller's object because Parsed can't be returned from a local: its unique_ptr rules out
// copying and its declared destructor suppresses the implicit move. Use a fresh Parsed for each
// call, since the old record pointer is overwritten without being freed.
void parse(TokenList& line, Parsed& out) {
    out.parser.reset(createParser<AdpCCSchedParser>(TOKEN_CC_SCHEDULING));
    out.records = out.parser->parse(line.get());
}

TEST(AdpCCSchedParser, EachLineChoosesItsAction) {
    using P = AdpCCSchedParser;
    // A mode outranks what comes with it: the "mode with all" row also has a start time and a
    // delay, yet its action is SetMode. Those two select their own actions only when no mode is
    // given. A delay of 0 is a real value, distinct from kNoDelay.
    struct Case {
        const char* name;
        std::vector<Tok> words;  // between the command word and -a0
        uint32_t action, mode, delay;
        int year;  // of the start time, 0 when none
    } const cases[] = {
        {"info", {word(TOKEN_PRINFO)}, P::Info, P::NoMode, P::kNoDelay, 0},
        {"disable", {word(TOKEN_DISABLE)}, P::SetMode, P::Disabled, P::kNoDelay, 0},
        {"start alone",
         {word(TOKEN_START_TIME), num(20260715), num(5)},
         P::SetStartTime,
         P::NoMode,
         P::kNoDelay,
         126},
        {"delay alone", {word(TOKEN_PRSETDELAY), num(0)}, P::SetDelay, P::NoMode, 0, 0},
        {"mode with all",
         {word(TOKEN_MODESEQ), word(TOKEN_EXCLUDE_LD), word(TOKEN_LOGICAL_DRIVE), num(1), num(3),
          word(TOKEN_START_TIME), num(20260715), num(5), word(TOKEN_PRSETDELAY), num(24)},
         P::SetMode,
         P::Sequential,
         24,
         126},
        {"concurrent", {word(TOKEN_MODECONC)}, P::SetMode, P::Concurrent, P::kNoDelay, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TokenList line{word(TOKEN_CC_SCHEDULING)};
        for (const Tok& t : k.words) line.add(t);
        line.add(word(TOKEN_ADAPTER)).add(num(0));
        Parsed p;
        parse(line, p);
        ASSERT_NE(p.records, nullptr);
        AdpCCSchedParsedObject* r = p.first();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getAction(), k.action);
        EXPECT_EQ(r->getMode(), k.mode);
        EXPECT_EQ(r->getDelay(), k.delay);
        // The time is read in every row, so the pointer must be valid even with no start time,
        // when the year is 0. Years count from 1900 and months from 0, so 20260715 reads back as
        // 126, 6 and 15.
        EXPECT_EQ(r->getStartTime()->tm_year, k.year);
        if (k.year != 0) {
            EXPECT_EQ(r->getStartTime()->tm_mon, 6);
            EXPECT_EQ(r->getStartTime()->tm_mday, 15);
            EXPECT_EQ(r->getStartTime()->tm_hour, 5);
        }
        // Tied to the row's name: renaming that row makes this false, and the check below then
        // fails on its list.
        const bool listed = std::string(k.name) == "mode with all";
        ASSERT_EQ(r->getExcludedLds() != nullptr, listed) << "no list without -L";
        if (listed) {
            // The list ends at the next word, so 1 and 3 are taken but the date after the start
            // time word is not.
            EXPECT_EQ(vxtest::toVector(r->getExcludedLds()), (std::vector<unsigned char>{1, 3}));
            // The copy keeps a list of its own.
            std::unique_ptr<ParsedObject> copy(r->clone());
            auto* c = dynamic_cast<AdpCCSchedParsedObject*>(copy.get());
            ASSERT_NE(c, nullptr);
            ASSERT_NE(c->getExcludedLds(), r->getExcludedLds());
            EXPECT_EQ(vxtest::toVector(c->getExcludedLds()), (std::vector<unsigned char>{1, 3}));
            EXPECT_EQ(c->getDelay(), 24u);
            EXPECT_EQ(c->getStartTime()->tm_mday, 15);
        }
    }
}

// The most hours whose seconds fit in 32 bits, and one more.
TEST(AdpCCSchedParser, DelayLimitIsTheLargestHourCountThatFitsInSeconds) {
    // 1193046 * 3600 is 4294965600, which fits under 4294967295; one more hour gives 4294969200,
    // which does not.
    for (uint32_t hours : {1193046u, 1193047u}) {
        SCOPED_TRACE(hours);
        TokenList line{word(TOKEN_CC_SCHEDULING), word(TOKEN_PRSETDELAY), num(hours), word(TOKEN_ADAPTER),
                       num(0)};
        // Must exist before the parse so that it catches the message printed on rejection.
        vxtest::ConsoleCapture console;
        Parsed p;
        parse(line, p);
        const bool fits = hours == 1193046u;
        EXPECT_EQ(p.records != nullptr, fits);
        EXPECT_EQ(console.text(), fits ? "" : "Invalid Delay Value \n");
        if (fits) {
            EXPECT_EQ(p.first()->getDelay(), hours);
        }
    }
    // 2023 is not a leap year, so February 29 does not exist and the whole line is refused.
    TokenList badDate{word(TOKEN_CC_SCHEDULING),
                      word(TOKEN_START_TIME),
                      num(20230229),
                      num(1),
                      word(TOKEN_ADAPTER),
                      num(0)};
    Parsed p;
    parse(badDate, p);
    EXPECT_EQ(p.records, nullptr);
}

}  // namespace
