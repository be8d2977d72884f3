// The date and time on the command line: a date yyyymmdd and a time that the
// scanner hands over as three numbers, in either order; only the calendar
// checks the command line makes (no century rule) and the clock's ranges.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/AdapterSettings/AdpTimeParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;

// A case lists just its date and time tokens; parseSetTime() puts the set command before them and
// adapter 0 after them, parses the line and reads the time back from the record. ok is true only
// if the line was accepted and the record really held a date, so a refused line and a record
// without a date look alike here. The get command is tested apart, because its record has no date
// to give.
struct TimeParsed {
    bool ok = false;
    ControllerTime time{};
};

TimeParsed parseSetTime(const std::vector<Tok>& items) {
    vxtest::TokenList tokens{word(TOKEN_SETTIME)};
    for (const Tok& t : items) tokens.add(t);
    // The adapter word closes off the numbers: in the case with the time cut short it stands where
    // the seconds should be, so the adapter's 0 is not taken for them.
    tokens.add(word(TOKEN_ADAPTER)).add(num(0));
    std::unique_ptr<Parser> parser(createParser<AdpTimeParser>(TOKEN_SETTIME));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    TimeParsed p;
    if (records == nullptr) return p;
    EXPECT_EQ(records->getCount(), 1);
    auto* record = dynamic_cast<AdpTimeParsedObject*>(records->get(0));
    // The time is copied into the result before the records are deleted; a return of 0 means that
    // there was one.
    p.ok = record != nullptr && record->getDateTime(&p.time) == 0;
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    return p;
}

TEST(AdpTimeParser, DatesAndTimesAcceptedAndRefused) {
    struct Case {
        const char* name;
        std::vector<Tok> items;
        bool ok;
        // Given as year, month, day, hour, minute and second, then a seventh number that the loop
        // does not compare. Refused rows leave it empty.
        ControllerTime want;
    };
    // The size of a number decides what it starts: 23 opens a time, while 24 is read as a date
    // with 24 / 100 % 100 = 0 as its month and is refused. February has 29 days in each year
    // divisible by four, so 2100 passes. In the last row 700000101 / 10000 gives the year 70000
    // with a valid month and day, so the year alone is at fault.
    const std::vector<Case> cases = {
        {"leap day", {num(20120229), num(23), num(59), num(59)}, true, {2012, 2, 29, 23, 59, 59, 0}},
        {"time first", {num(7), num(8), num(9), num(20131003)}, true, {2013, 10, 3, 7, 8, 9, 0}},
        {"every fourth year leaps", {num(21000229), num(0), num(0), num(0)}, true, {2100, 2, 29, 0, 0, 0, 0}},
        {"23 is an hour", {num(23), num(0), num(0), num(20131231)}, true, {2013, 12, 31, 23, 0, 0, 0}},
        {"29 February of a common year", {num(20130229), num(1), num(2), num(3)}, false, {}},
        {"30 February", {num(20120230), num(1), num(2), num(3)}, false, {}},
        {"month 13", {num(20131300), num(1), num(2), num(3)}, false, {}},
        {"day 32", {num(20131032), num(1), num(2), num(3)}, false, {}},
        {"31 April", {num(20130431), num(1), num(2), num(3)}, false, {}},
        {"day 0", {num(20130100), num(1), num(2), num(3)}, false, {}},
        {"24 is a date of month 0", {num(24), num(1), num(2), num(3)}, false, {}},
        {"minute 60", {num(20131003), num(1), num(60), num(0)}, false, {}},
        {"second 60", {num(20131003), num(1), num(0), num(60)}, false, {}},
        {"date alone", {num(20131003)}, false, {}},
        {"time alone", {num(1), num(2), num(3)}, false, {}},
        {"two dates", {num(20131003), num(20131004)}, false, {}},
        {"two times", {num(1), num(2), num(3), num(4), num(5), num(6)}, false, {}},
        {"time cut short", {num(20131003), num(1), num(2)}, false, {}},
        {"a year the record cannot hold", {num(700000101), num(1), num(2), num(3)}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeParsed p = parseSetTime(c.items);
        // Stops at the first wrong verdict, since the time of a refused line is all zeros.
        ASSERT_EQ(p.ok, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(p.time.year, c.want.year);
        EXPECT_EQ(p.time.month, c.want.month);
        EXPECT_EQ(p.time.day, c.want.day);
        EXPECT_EQ(p.time.hour, c.want.hour);
        EXPECT_EQ(p.time.minute, c.want.minute);
        EXPECT_EQ(p.time.second, c.want.second);
    }
}

TEST(AdpTimeParser, GettingTakesNoDateAndEveryAdapterGetsARecord) {
    vxtest::TokenList tokens{word(TOKEN_GETTIME), word(TOKEN_ALL_ADAPTER)};
    std::unique_ptr<Parser> parser(createParser<AdpTimeParser>(TOKEN_GETTIME));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    ASSERT_NE(records, nullptr);
    // All adapters together are one record, not one for each.
    ASSERT_EQ(records->getCount(), 1);
    auto* record = dynamic_cast<AdpTimeParsedObject*>(records->get(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getCommandId(), TOKEN_GETTIME);
    // Filled with nonzero numbers so that a write by getDateTime() would show; its return of 1 is
    // the sign that the record has no date.
    ControllerTime untouched = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(record->getDateTime(&untouched), 1u);
    EXPECT_EQ(untouched.year, 1) << "nothing is copied without a date";
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
}

}  // namespace
