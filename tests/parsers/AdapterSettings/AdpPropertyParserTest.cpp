// The property command line as the scanner hands it over: which words are
// taken, the record they make and the lines that are refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "parsers/AdapterSettings/AdpPropertyParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::TokenList;
using vxtest::word;

// A command word and a list of tokens go through parse(), which copies the records out by value
// and frees the parser's own list, so the tests compare plain records with an Expect. An Expect
// names the property and the value, and its other fields default to kNone; a short expectation
// therefore also checks that options not given were left unset. The refusal test and the
// percent-sign test run the parser themselves, the latter because it looks at the token list
// afterwards.
constexpr uint32_t kNoValue = 0xFFFFFFFF;
constexpr uint8_t kNone = 255;

struct PropertyParsed {
    bool ok = false;
    std::vector<AdpPropertyPo> records;
};

// Adds the command word but no adapter selection, so callers pass one themselves. An accepted line
// that selects no adapter gives ok with an empty vector, which is why ok is kept apart from the
// records.
PropertyParsed parse(uint16_t command, std::initializer_list<Tok> words) {
    TokenList tokens{word(command)};
    for (const Tok& t : words) tokens.add(t);
    std::unique_ptr<Parser> parser(createParser<AdpPropertyParser>(command));
    ArrayList<ParsedObject*>* list = parser->parse(tokens.get());
    PropertyParsed out;
    out.ok = list != nullptr;
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i) {
        auto* record = dynamic_cast<AdpPropertyPo*>(list->get(i));
        EXPECT_NE(record, nullptr);
        // Copied before the original is deleted on the next line.
        if (record != nullptr) out.records.push_back(*record);
        delete list->get(i);
    }
    // The list is null after a refused line; deleting null does nothing.
    delete list;
    return out;
}

PropertyParsed set(std::initializer_list<Tok> words) { return parse(TOKEN_SET_ADPPROPERTY, words); }

// An array cannot be spliced into an initializer list, so the tests pass its two tokens one by
// one.
const Tok kA0[] = {word(TOKEN_ADAPTER), num(0)};

struct Expect {
    uint16_t property;
    uint32_t value;
    uint8_t flush = kNone;
    // Unset is 255 here too, not kNoValue, although the field is 32 bits wide.
    uint32_t second = kNone;
    uint8_t latency = kNone;
};

// Compares all six fields, so a number that lands in the wrong field fails twice: once where it is
// missing and once where it turned up.
void expectRecord(const AdpPropertyPo& r, uint16_t command, const Expect& e) {
    EXPECT_EQ(r.getCommandId(), command);
    EXPECT_EQ(r.getProperty(), e.property);
    EXPECT_EQ(r.getValue(), e.value);
    EXPECT_EQ(r.getMaxFlushLines(), e.flush);
    EXPECT_EQ(r.getSecondValue(), e.second);
    EXPECT_EQ(r.getMaxPdLatency(), e.latency);
}

TEST(AdpPropertyParser, RangeEdgesOfTheNumbers) {
    struct Case {
        uint16_t word;
        uint32_t highest;  // the next number is refused
    };
    const Case cases[] = {
        {TOKEN_REBUILDRATE, 100},
        {TOKEN_CCRATE, 100},
        {TOKEN_COERCIONMODE, 2},
        {TOKEN_AUTODTBACKPLANEDISABLE, 3},
        {TOKEN_ENBL_JBOD, 1},
        {TOKEN_SPINUPDRVCNT, 255},
        {TOKEN_CACHEFLUSH, 255},
        {TOKEN_PREDFAILPOLLINT, 65535},
        {TOKEN_SPINDOWNTIME, 65535},
        {TOKEN_ENBL_E_GHSP, 65535},
        {TOKEN_ENBL_E_SMARTER, 65535},
        {TOKEN_PERFMODE, 1},
        {TOKEN_PERFMODEVALUES, 65535},
        {TOKEN_DEFAULTLDPSPOLICY, 65535},
        // One-byte fields: a larger number would be stored cut short.
        {TOKEN_DEFAULT_VIEW_SPACE, 255},
        {TOKEN_SPINUPENCDRVCNT, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PropertyParsed top = set({word(c.word), num(c.highest), kA0[0], kA0[1]});
        ASSERT_TRUE(top.ok);
        ASSERT_EQ(top.records.size(), 1u);
        // For these properties the code of the word is itself the property number, so c.word
        // serves as both.
        expectRecord(top.records[0], TOKEN_SET_ADPPROPERTY, {c.word, c.highest});
        // One above the limit must be refused, not wrapped: in a one-byte field 255 + 1 would be
        // stored as 0.
        EXPECT_FALSE(set({word(c.word), num(c.highest + 1), kA0[0], kA0[1]}).ok);
        EXPECT_TRUE(set({word(c.word), num(0), kA0[0], kA0[1]}).ok);
    }
}

TEST(AdpPropertyParser, WordsThatImplyTheirValue) {
    struct Case {
        uint16_t word;
        // Several words can share one property and differ in the value alone: the four alarm words
        // all give 284, with the values 1, 0, 2 and 3. The direction is not uniform, since the NCQ
        // enable word gives 0 and its disable word 1, the reverse of the alarm.
        uint16_t property;
        uint32_t value;
    };
    const Case cases[] = {
        {TOKEN_ADPALARMENBL, 284, 1},
        {TOKEN_ADPALARMDSBL, 284, 0},
        {TOKEN_ADPALARMSILENCE, 284, 2},
        {TOKEN_ADPALARMDSPLY, 284, 3},
        {TOKEN_NCQENBL, 0x1050, 0},
        {TOKEN_NCQDSBL, 0x1050, 1},
        {TOKEN_NCQDSPLY, 0x1050, 2},
        {TOKEN_AUTOENHANCEDIMPORTENBL, 0x1051, 1},
        {TOKEN_AUTOENHANCEDIMPORTDSBL, 0x1051, 0},
        {TOKEN_AUTOENHANCEDIMPORTDSPLY, 0x1051, 2},
        {TOKEN_ECCBUCKETCOUNT, 288, 0},
        {TOKEN_WBSUPPORT, 345, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Both commands must build the same property and value from these words; the command id is
        // the one difference between the records.
        for (uint16_t command : {TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY}) {
            PropertyParsed p = parse(command, {word(c.word), kA0[0], kA0[1]});
            ASSERT_TRUE(p.ok);
            ASSERT_EQ(p.records.size(), 1u);
            expectRecord(p.records[0], command, {c.property, c.value});
        }
    }
}

TEST(AdpPropertyParser, GetTakesNoValueAndKeepsTheDefaults) {
    PropertyParsed p =
        parse(TOKEN_GET_ADPPROPERTY, {word(TOKEN_REBUILDRATE), word(TOKEN_ALL_ADAPTER, "aALL")});
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.records.size(), 1u);
    // The rebuild rate takes a number when it is set. Here none is given, and the value stays
    // kNoValue rather than 0, which would be a valid rate.
    expectRecord(p.records[0], TOKEN_GET_ADPPROPERTY, {TOKEN_REBUILDRATE, kNoValue});
    // Selecting all adapters gives a single record with the marker number, not one record for each
    // adapter.
    EXPECT_EQ(p.records[0].getAdapterNumber(), ParsedObject::kAllAdapters);
}

TEST(AdpPropertyParser, RefusedLines) {
    struct Case {
        const char* why;
        std::vector<Tok> words;
    };
    // Most rows end right where the next token is needed, so the parser has to notice the end of
    // the line. The last row is complete, and its 256 hours, which would become 0 in one byte, are
    // the sole reason to refuse it.
    const Case cases[] = {
        {"no property word", {}},
        {"not a property word", {word(TOKEN_INTERVAL), num(1)}},
        {"no value", {word(TOKEN_REBUILDRATE)}},
        {"a word instead of the number", {word(TOKEN_REBUILDRATE), word(TOKEN_ADAPTER), num(0)}},
        {"no number after MAXFLUSHLINES", {word(TOKEN_PERFMODE), num(1), word(TOKEN_MAXFLUSHLINES)}},
        {"no number after NUMIOSTOORDER",
         {word(TOKEN_PERFMODE), num(1), word(TOKEN_MAXFLUSHLINES), num(2), word(TOKEN_NUMIOSTOORDER)}},
        {"nothing after INTERVAL", {word(TOKEN_DISABLELDPS), word(TOKEN_INTERVAL)}},
        {"nothing after the hours", {word(TOKEN_DISABLELDPS), word(TOKEN_INTERVAL), num(2)}},
        {"nothing after TIME", {word(TOKEN_DISABLELDPS), word(TOKEN_INTERVAL), num(2), word(TOKEN_TIME)}},
        {"hours beyond one byte",
         {word(TOKEN_DISABLELDPS), word(TOKEN_INTERVAL), num(256), word(TOKEN_TIME), num(0), kA0[0], kA0[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The line is built here because set() takes an initializer list, which cannot be made
        // from the vector in the table.
        TokenList tokens{word(TOKEN_SET_ADPPROPERTY)};
        for (const Tok& t : c.words) tokens.add(t);
        std::unique_ptr<Parser> parser(createParser<AdpPropertyParser>(TOKEN_SET_ADPPROPERTY));
        EXPECT_EQ(parser->parse(tokens.get()), nullptr);
    }
}

TEST(AdpPropertyParser, PerfModeOptions) {
    PropertyParsed plain = set({word(TOKEN_PERFMODE), num(1), kA0[0], kA0[1]});
    ASSERT_TRUE(plain.ok);
    expectRecord(plain.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_PERFMODE, 1});

    PropertyParsed ios = set({word(TOKEN_PERFMODE), num(1), word(TOKEN_MAXFLUSHLINES), num(300),
                              word(TOKEN_NUMIOSTOORDER), num(20), kA0[0], kA0[1]});
    ASSERT_TRUE(ios.ok);
    // The flush lines are kept in one byte without a range check: 300 - 256 = 44. The number after
    // TOKEN_NUMIOSTOORDER goes to the second value.
    expectRecord(ios.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_PERFMODE, 1, 44, 20});

    PropertyParsed latency = set({word(TOKEN_PERFMODE), num(0), word(TOKEN_MAXFLUSHLINES), num(10),
                                  word(TOKEN_MAXPDLATENCYMS), num(50), kA0[0], kA0[1]});
    ASSERT_TRUE(latency.ok);
    // The latency has a field of its own, so the second value stays unset here.
    expectRecord(latency.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_PERFMODE, 0, 10, kNone, 50});
}

TEST(AdpPropertyParser, PowerSaveWordsAndWindow) {
    struct Policy {
        uint16_t word;
        uint32_t value;
    };
    // The property also takes a plain number, as the range test shows; these words stand for fixed
    // values of it, which do not run on without gaps.
    for (const Policy& p : {Policy{TOKEN_DEFAULT, 0}, Policy{TOKEN_AUTO, 1}, Policy{TOKEN_MAX, 2},
                            Policy{TOKEN_DONOTCACHE, 6}, Policy{TOKEN_NONE, 254}}) {
        SCOPED_TRACE(p.word);
        PropertyParsed r = set({word(TOKEN_DEFAULTLDPSPOLICY), word(p.word), kA0[0], kA0[1]});
        ASSERT_TRUE(r.ok);
        expectRecord(r.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_DEFAULTLDPSPOLICY, p.value});
    }
    // The word after the property is the policy whatever it is, even the
    // adapter selection, which then selects no adapter.
    PropertyParsed swallowed = set({word(TOKEN_DEFAULTLDPSPOLICY), word(TOKEN_ALL_ADAPTER, "aALL")});
    ASSERT_TRUE(swallowed.ok);
    // The line is accepted but has no adapter left to make a record for, so success does not
    // promise a first record.
    EXPECT_TRUE(swallowed.records.empty());

    PropertyParsed window = set(
        {word(TOKEN_DISABLELDPS), word(TOKEN_INTERVAL), num(2), word(TOKEN_TIME), num(90), kA0[0], kA0[1]});
    ASSERT_TRUE(window.ok);
    // The hours after TOKEN_INTERVAL become the value and the number after TOKEN_TIME the second
    // value; the flush lines in between stay unset.
    expectRecord(window.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_DISABLELDPS, 2, kNone, 90});

    PropertyParsed bare = set({word(TOKEN_DISABLELDPS), kA0[0], kA0[1]});
    ASSERT_TRUE(bare.ok);
    // Without an interval the line is still accepted, and both the value and the second value keep
    // their unset markers.
    expectRecord(bare.records.at(0), TOKEN_SET_ADPPROPERTY, {TOKEN_DISABLELDPS, kNoValue});
}

TEST(AdpPropertyParser, PercentSignAfterASpaceIsTaken) {
    TokenList tokens{word(TOKEN_SET_ADPPROPERTY),
                     word(TOKEN_DEFAULT_SNAPSHOT_SPACE),
                     num(40),
                     word(TOKEN_PERCENT, "%"),
                     word(TOKEN_ADAPTER),
                     num(0)};
    std::unique_ptr<Parser> parser(createParser<AdpPropertyParser>(TOKEN_SET_ADPPROPERTY));
    vxtest::ConsoleCapture console;
    ArrayList<ParsedObject*>* list = parser->parse(tokens.get());
    ASSERT_NE(list, nullptr);
    // Token 3 is the percent sign, after the command word, the property word and the number 40.
    EXPECT_TRUE(tokens.used(3));
    EXPECT_EQ(console.text(), "") << "no word is left over";
    auto* record = dynamic_cast<AdpPropertyPo*>(list->get(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getValue(), 40u);
    delete list->get(0);
    delete list;
}

TEST(AdpPropertyParser, EveryAdapterGetsAnEqualRecord) {
    // The 0 after TOKEN_NUMIOSTOORDER is a given number and must be stored as 0, distinct from the
    // unset 255.
    PropertyParsed p = set({word(TOKEN_PERFMODE), num(1), word(TOKEN_MAXFLUSHLINES), num(7),
                            word(TOKEN_NUMIOSTOORDER), num(0), word(TOKEN_ADAPTER), num(0), num(2)});
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        expectRecord(p.records[i], TOKEN_SET_ADPPROPERTY, {TOKEN_PERFMODE, 1, 7, 0});
        std::unique_ptr<ParsedObject> copy(p.records[i].clone());
        auto* c = dynamic_cast<AdpPropertyPo*>(copy.get());
        ASSERT_NE(c, nullptr);
        expectRecord(*c, TOKEN_SET_ADPPROPERTY, {TOKEN_PERFMODE, 1, 7, 0});
        EXPECT_EQ(c->getAdapterNumber(), p.records[i].getAdapterNumber());
    }
    EXPECT_EQ(p.records[0].getAdapterNumber(), 0);
    EXPECT_EQ(p.records[1].getAdapterNumber(), 2);
}

}  // namespace
