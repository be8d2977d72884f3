// The parsers of the event-log, terminal-log, bad-block and seek-test
// commands over token lists as the scanner makes them: what each record
// carries, which lines fail the parse, and how the event log's records
// decide who writes the event file anew and who appends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/EventsAndMonitoring/AdpEventLogParser.h"
#include "parsers/EventsAndMonitoring/AdpTTYLogParser.h"
#include "parsers/EventsAndMonitoring/FullStrSeekParser.h"
#include "parsers/EventsAndMonitoring/LdBbtEntriesParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;

// The records of one parse, owned; empty when the parse failed.
struct Parsed {
    std::vector<std::unique_ptr<ParsedObject>> records;
    // Kept apart from the records because a parse can succeed with none: ok is then true and the
    // vector is empty, while a refused line leaves ok false.
    bool ok = false;
};

// Feeds the tokens in the order given to a parser of type P created for the command code, then
// takes the records over. The parser and the token list are destroyed on return, so what the tests
// read afterwards must live in the records alone.
template <class P>
Parsed parseWith(uint16_t command, std::initializer_list<Tok> toks) {
    vxtest::TokenList tokens{};
    for (const Tok& t : toks) tokens.add(t);
    std::unique_ptr<Parser> parser(createParser<P>(command));
    Parsed out;
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    // Null is how a parser reports failure, so it has to be checked before the list is walked.
    out.ok = records != nullptr;
    if (records == nullptr) return out;
    for (uint8_t i = 0; i < records->getCount(); ++i) out.records.emplace_back(records->get(i));
    // Frees the list object alone; its elements already belong to out.records and would be freed
    // twice if they were deleted here too.
    delete records;
    return out;
}

// Throws instead of returning something unusable: at() when the parse gave no record at that
// index, the reference cast when the record is of another type. The reference points into p, so it
// is dead once p is assigned a new parse.
const AdpEventLogPo& eventLog(const Parsed& p, size_t i = 0) {
    return dynamic_cast<const AdpEventLogPo&>(*p.records.at(i));
}

// Goes through the option words in turn, reusing p; each assignment destroys the records of the
// parse before it.
TEST(EventLogParser, OptionClassWordsFileAndCount) {
    Parsed p = parseWith<AdpEventLogParser>(
        TOKEN_ADPEVENTLOG,
        {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETEVENTS), word(TOKEN_EVENT_FATAL), word(TOKEN_PRINFO),
         word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "ev.log"), word(TOKEN_ADAPTER), num(0)});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(eventLog(p).getOption(), eventlog::kSinceClear);
    // Two class words on one line add up as bits instead of the later one replacing the earlier.
    EXPECT_EQ(eventLog(p).getClassFlags(), eventlog::kClassFatal | eventlog::kClassInfo);
    EXPECT_EQ(std::string(eventLog(p).getFileName().c_str()), "ev.log");

    // 65535 is the largest value 16 bits can hold, so this is the upper edge of the accepted
    // counts; 65536, refused below, would turn into 0 if it were cut to 16 bits.
    p = parseWith<AdpEventLogParser>(TOKEN_ADPEVENTLOG, {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETLATEST),
                                                         num(65535), word(TOKEN_ADAPTER), num(0)});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(eventLog(p).getOption(), eventlog::kLatest);
    EXPECT_EQ(eventLog(p).getLatestCount(), 65535);

    // A count the record cannot hold is refused, not cut to a smaller one.
    EXPECT_FALSE(
        parseWith<AdpEventLogParser>(TOKEN_ADPEVENTLOG, {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETLATEST),
                                                         num(65536), word(TOKEN_ADAPTER), num(0)})
            .ok);
    // The latest-events option needs its count right behind it: here the adapter word follows, and
    // the adapter's 0 is not borrowed as the count.
    EXPECT_FALSE(
        parseWith<AdpEventLogParser>(
            TOKEN_ADPEVENTLOG, {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETLATEST), word(TOKEN_ADAPTER), num(0)})
            .ok);
    // A second option word fails the whole line; it neither replaces the first nor is skipped with
    // a message.
    EXPECT_FALSE(
        parseWith<AdpEventLogParser>(TOKEN_ADPEVENTLOG, {word(TOKEN_ADPEVENTLOG), word(TOKEN_CLEAR),
                                                         word(TOKEN_GETEVENTS), word(TOKEN_ADAPTER), num(0)})
            .ok)
        << "one option word";
    EXPECT_FALSE(parseWith<AdpEventLogParser>(TOKEN_ADPEVENTLOG,
                                              {word(TOKEN_ADPEVENTLOG), word(TOKEN_ADAPTER), num(0)})
                     .ok)
        << "no option word";

    // Both numbers behind the drive word belong to the drive list, which ends at the adapter word:
    // the drives are 2 and 5, and the last 0 is the adapter.
    p = parseWith<AdpEventLogParser>(
        TOKEN_ADPEVENTLOG, {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETCCINCON), word(TOKEN_FILE),
                            word(TOKEN_ALPHANUM_CONSTANT, "cc"), word(TOKEN_LOGICAL_DRIVE), num(2), num(5),
                            word(TOKEN_ADAPTER), num(0)});
    ASSERT_TRUE(p.ok);
    // The record was not created const, only eventLog() adds that, so casting it away is well
    // defined.
    auto& cc = const_cast<AdpEventLogPo&>(eventLog(p));
    EXPECT_EQ(cc.getOption(), eventlog::kCcInconsistencies);
    ASSERT_EQ(cc.getLdCount(), 2);
    EXPECT_EQ(cc.getLd(1), 5);
}

// The first adapter writes the file anew and every later one appends, both
// for adapters named one by one and for the copies an all-adapters run makes.
TEST(EventLogParser, LaterAdaptersAppend) {
    // Adapters named one by one give one record each, in the order typed. The append flag depends
    // on that order: 0 for the first, 1 for the two after it.
    Parsed p = parseWith<AdpEventLogParser>(
        TOKEN_ADPEVENTLOG,
        {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETEVENTS), word(TOKEN_FILE),
         word(TOKEN_ALPHANUM_CONSTANT, "ev"), word(TOKEN_ADAPTER), num(0), num(1), num(2)});
    ASSERT_EQ(p.records.size(), 3u);
    EXPECT_EQ(eventLog(p, 0).getAppend(), 0);
    EXPECT_EQ(eventLog(p, 1).getAppend(), 1);
    EXPECT_EQ(eventLog(p, 2).getAppend(), 1);

    p = parseWith<AdpEventLogParser>(TOKEN_ADPEVENTLOG,
                                     {word(TOKEN_ADPEVENTLOG), word(TOKEN_GETEVENTS), word(TOKEN_FILE),
                                      word(TOKEN_ALPHANUM_CONSTANT, "ev"), word(TOKEN_ALL_ADAPTER)});
    // The all-adapters word gives a single record however many adapters there are; the copies for
    // the adapters come from clone().
    ASSERT_EQ(p.records.size(), 1u);
    // Here clone() is no plain copy: all three calls are made on the same record, yet the first
    // result has append 0 and the next two have 1. The order of the calls therefore matters, and
    // an extra clone taken before these would use up the 0.
    std::unique_ptr<ParsedObject> first(p.records[0]->clone());
    std::unique_ptr<ParsedObject> second(p.records[0]->clone());
    std::unique_ptr<ParsedObject> third(p.records[0]->clone());
    EXPECT_EQ(dynamic_cast<AdpEventLogPo&>(*first).getAppend(), 0);
    EXPECT_EQ(dynamic_cast<AdpEventLogPo&>(*second).getAppend(), 1);
    EXPECT_EQ(dynamic_cast<AdpEventLogPo&>(*third).getAppend(), 1);
    EXPECT_EQ(std::string(dynamic_cast<AdpEventLogPo&>(*third).getFileName().c_str()), "ev");
}

// Runs each option word over two adapters, then a line with no option word and one with two, which
// both fail.
TEST(TermLogParser, OneOptionWord) {
    struct OptionCase {
        uint16_t code;
        uint8_t option;
    };
    for (const OptionCase& c :
         {OptionCase{TOKEN_CLEAR, termlog::kClear}, OptionCase{TOKEN_DISPLAY, termlog::kDisplay},
          OptionCase{TOKEN_BBUON, termlog::kBatteryOn}, OptionCase{TOKEN_BBUOFF, termlog::kBatteryOff},
          OptionCase{TOKEN_BBUOFF_TEMP, termlog::kBatteryOffThisBoot},
          OptionCase{TOKEN_BBUGET, termlog::kBatteryGet}}) {
        Parsed p = parseWith<AdpTTYLogParser>(
            TOKEN_ADPTERMLOG, {word(TOKEN_ADPTERMLOG), word(c.code), word(TOKEN_ADAPTER), num(0), num(1)});
        ASSERT_TRUE(p.ok) << c.code;
        ASSERT_EQ(p.records.size(), 2u);
        // Looks at the second record, not the first, to show that the option reaches records
        // beyond the first adapter's.
        EXPECT_EQ(dynamic_cast<AdpTTYLogPo&>(*p.records[1]).getOption(), c.option) << c.code;
        EXPECT_EQ(p.records[1]->getAdapterNumber(), 1);
    }
    EXPECT_FALSE(
        parseWith<AdpTTYLogParser>(TOKEN_ADPTERMLOG, {word(TOKEN_ADPTERMLOG), word(TOKEN_ADAPTER), num(0)})
            .ok);
    EXPECT_FALSE(
        parseWith<AdpTTYLogParser>(TOKEN_ADPTERMLOG, {word(TOKEN_ADPTERMLOG), word(TOKEN_CLEAR),
                                                      word(TOKEN_DISPLAY), word(TOKEN_ADAPTER), num(0)})
            .ok);
}

// Two small parsers in one test: the first needs a virtual drive on the line, the second takes
// nothing but adapters.
TEST(BbtAndSeekParsers, RecordsPerAdapter) {
    Parsed p = parseWith<LdBbtEntriesParser>(
        TOKEN_LDGETBBTENTRIES,
        {word(TOKEN_LDGETBBTENTRIES), word(TOKEN_ALL_LOGICAL_DRIVE), word(TOKEN_ADAPTER), num(0)});
    ASSERT_TRUE(p.ok);
    auto& record = dynamic_cast<LdBbtEntriesParsedObject&>(*p.records[0]);
    // The all-drives word is stored as one marker value in the first entry, so code reading the
    // list must test for kAllLds before it uses an entry as a drive number.
    EXPECT_EQ(record.getLd(0), LdParsedObject::kAllLds);
    // A clone has to keep the derived type; if clone() were inherited from a base that builds its
    // own type, this cast would give null.
    std::unique_ptr<ParsedObject> copy(record.clone());
    EXPECT_NE(dynamic_cast<LdBbtEntriesParsedObject*>(copy.get()), nullptr);
    EXPECT_FALSE(parseWith<LdBbtEntriesParser>(TOKEN_LDGETBBTENTRIES,
                                               {word(TOKEN_LDGETBBTENTRIES), word(TOKEN_ADAPTER), num(0)})
                     .ok)
        << "no virtual drive";

    p = parseWith<FullStrSeekParser>(TOKEN_FULLSTRSEEKTEST,
                                     {word(TOKEN_FULLSTRSEEKTEST), word(TOKEN_ADAPTER), num(0), num(1)});
    ASSERT_EQ(p.records.size(), 2u);
    // The second record must carry the command code as well as its own adapter number.
    EXPECT_EQ(p.records[1]->getCommandId(), TOKEN_FULLSTRSEEKTEST);
    EXPECT_EQ(p.records[1]->getAdapterNumber(), 1);
}

}  // namespace
