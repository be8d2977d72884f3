// The command lines that create virtual drives on named drives: the record
// that -CfgLdAdd and -CfgSpanAdd hand to the processor, its own copies of the
// lists, and the numbers that do not fit their field.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/Configuration/CfgAddParser.h"
#include "parsers/Configuration/CfgFreeAllDrvParser.h"
#include "parsers/Configuration/CfgSpanAddParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::TokenList;
using vxtest::word;

using Drives = std::vector<std::pair<unsigned, unsigned>>;

// Owns the list that a parse returns together with the records in it, so a test that an ASSERT
// leaves early still frees both. A null list stands for a refused line and is kept as it is, which
// lets the tests check for the refusal.
struct Records {
    explicit Records(ArrayList<ParsedObject*>* list) : list(list) {}
    ~Records() {
        if (list == nullptr) return;
        // The list holds plain pointers, so the records go one by one while the list can still be
        // read, and the list itself goes last.
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    // Returns null in three cases: the line was refused, the list is empty, or the record is of
    // another type. One ASSERT_NE on the result therefore covers all of them before a test reads
    // any field.
    CfgAddParsedObject* first() const {
        return list != nullptr && list->getCount() > 0 ? dynamic_cast<CfgAddParsedObject*>(list->get(0))
                                                       : nullptr;
    }
    ArrayList<ParsedObject*>* list;
};

// Flattens a drive list into enclosure and slot pairs, so that one EXPECT_EQ compares count, order
// and values together. A null list gives the same empty result as an empty one, so a test that
// cares about the difference has to look at the pointer itself.
Drives drivesOf(ArrayList<PdIdListObject*>* list) {
    Drives out;
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i)
        out.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
    return out;
}

// Chooses the parser class by the command word and hands it the same word. The parser is destroyed
// on return, before the caller reads a record, so the records must not depend on it. The caller
// takes over the returned list, here by way of Records.
ArrayList<ParsedObject*>* parseWith(uint16_t command, TokenList& tokens) {
    std::unique_ptr<Parser> parser(command == TOKEN_ADPCFGSPANADD ? createParser<CfgSpanAddParser>(command)
                                                                  : createParser<CfgAddParser>(command));
    return parser->parse(tokens.get());
}

// One line with nearly all options at once, so that a value landing in the wrong field shows up.
// The two drive lists differ by position: the one after the RAID level makes the array, the one
// after the hot-spare word makes the hot spares.
TEST(CfgAddParser, LdAddCarriesArrayHotSparesSizesAndFlags) {
    TokenList tokens{word(TOKEN_ADPCFGADD),
                     word(TOKEN_RAID),
                     num(1),
                     word(TOKEN_CHANNEL_TARGET_LIST, "32:1,32:2"),
                     word(TOKEN_WT),
                     word(TOKEN_SIZE),
                     num(100),
                     word(TOKEN_SZ_GB),
                     word(TOKEN_SIZE),
                     num(5),
                     word(TOKEN_HOTSPARE),
                     word(TOKEN_CHANNEL_TARGET_LIST, ":5 ?:6"),
                     word(TOKEN_AFTERLD),
                     num(2),
                     word(TOKEN_MAX),
                     word(TOKEN_CACHE),
                     word(TOKEN_ENBLPI),
                     word(TOKEN_FORCE),
                     word(TOKEN_ADAPTER),
                     num(0)};
    Records records(parseWith(TOKEN_ADPCFGADD, tokens));
    CfgAddParsedObject* r = records.first();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getCommandId(), TOKEN_ADPCFGADD);
    EXPECT_EQ(r->getRaidLevel(), 1);
    EXPECT_EQ(r->getWritePolicy(), 1);
    // No read policy and no strip size are on the line, so both fields keep their unset marks, 255
    // in the byte and 0xFFFF in the 16-bit field.
    EXPECT_EQ(r->getReadPolicy(), 255);
    EXPECT_EQ(r->getStripSizeKb(), 0xFFFF);
    // A line without power-save words yields 25 here, as the next test shows, so 2 is a value that
    // this line has set.
    EXPECT_EQ(r->getPowerSavePolicy(), 2);
    EXPECT_EQ(r->getAfterLd(), 2);
    EXPECT_EQ(r->force, 1);
    EXPECT_EQ(r->getPiEnabled(), 1);
    EXPECT_EQ(r->cacheFlag, 1);
    ASSERT_NE(r->getDriveLists(), nullptr);
    ASSERT_EQ(r->getDriveLists()->getCount(), 1);
    EXPECT_EQ(drivesOf(r->getDriveLists()->get(0)), (Drives{{32, 1}, {32, 2}}));
    // An item may leave its enclosure out or put a question mark for it: ":5" is stored with
    // enclosure 0xFFFF and "?:6" with 0xCCCC, so the two forms stay apart in the record. This list
    // is split at a blank, the array's list above at a comma.
    EXPECT_EQ(drivesOf(r->getHotSpares()), (Drives{{0xFFFF, 5}, {0xCCCC, 6}}));
    ASSERT_EQ(r->getSizes()->getCount(), 2);
    // Sizes are stored in blocks of 512 bytes: 100 GB is 100 * 1024 * 1024 * 2 = 209715200 blocks.
    EXPECT_EQ(*r->getSizes()->get(0), 209715200ull);
    // The second size has no unit word and counts as megabytes: 5 * 2048 = 10240 blocks. The GB
    // word of the first size must not carry over to it.
    EXPECT_EQ(*r->getSizes()->get(1), 10240ull);
}

// The shortest useful line shows what a field holds when its option is missing, and then that a
// clone shares neither the lists nor the drive items with its source.
TEST(CfgAddParser, UnsetOptionsAndTheCloneOwnsItsLists) {
    TokenList tokens{word(TOKEN_ADPCFGADD),
                     word(TOKEN_RAID),
                     num(0),
                     word(TOKEN_CHANNEL_TARGET_LIST, "252:5"),
                     word(TOKEN_ADAPTER),
                     num(0)};
    Records records(parseWith(TOKEN_ADPCFGADD, tokens));
    CfgAddParsedObject* r = records.first();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getAfterLd(), CfgAddParsedObject::kNoAfterLd);
    EXPECT_EQ(r->getPowerSavePolicy(), 25);
    EXPECT_EQ(r->force, 0);
    // Missing sizes and hot spares are empty lists, not null ones, so code that reads the record
    // can ask for the count directly.
    EXPECT_EQ(r->getSizes()->getCount(), 0);
    EXPECT_EQ(r->getHotSpares()->getCount(), 0);

    std::unique_ptr<ParsedObject> clone(r->clone());
    auto* copy = dynamic_cast<CfgAddParsedObject*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The outer list and the innermost drive item are compared by address. If either were shared,
    // destroying the clone and the record at the end of the test could free the same object twice.
    // These are ASSERTs because the value checks below mean little on shared data.
    ASSERT_NE(copy->getDriveLists(), r->getDriveLists());
    ASSERT_NE(copy->getDriveLists()->get(0)->get(0), r->getDriveLists()->get(0)->get(0));
    EXPECT_EQ(drivesOf(copy->getDriveLists()->get(0)), (Drives{{252, 5}}));
    EXPECT_EQ(copy->getRaidLevel(), 0);
}

// A number that does not fit its field is refused, not cut to its low bits.
TEST(CfgAddParser, RefusesNumbersThatDoNotFitAndItemsWithoutColon) {
    // The option is put between a valid drive list and the adapter option, so the part under test
    // is what makes the line fail.
    struct Case {
        const char* name;
        std::vector<Tok> option;
    };
    // Cutting these numbers to the field's width would turn them into plausible values: 256 in a
    // byte and 65536 in 16 bits both become 0, and 0 is a real RAID level. The last row puts a
    // keyword where the level's number belongs.
    const Case cases[] = {
        {"RAID level 256", {word(TOKEN_RAID), num(256)}},
        {"strip size 65536", {word(TOKEN_STRPSZ), num(65536)}},
        {"after-drive 256", {word(TOKEN_AFTERLD), num(256)}},
        {"drive item without colon", {word(TOKEN_CHANNEL_TARGET_LIST, "32-5")}},
        {"RAID level without number", {word(TOKEN_RAID), word(TOKEN_WB)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(TOKEN_ADPCFGADD), word(TOKEN_CHANNEL_TARGET_LIST, "252:5")};
        for (const Tok& t : c.option) tokens.add(t);
        tokens.add(word(TOKEN_ADAPTER)).add(num(0));
        Records records(parseWith(TOKEN_ADPCFGADD, tokens));
        EXPECT_EQ(records.list, nullptr);
    }
}

// -r is optional to the parser: without it the level is unset (255).
TEST(CfgSpanAddParser, ArraysMakeDriveListsAndOnlySpannedLevelsPass) {
    // 255 is not typed on the command line; it stands for a line without the RAID option, which
    // leaves the level unset.
    for (uint32_t level : {5u, 10u, 50u, 60u, 255u}) {
        SCOPED_TRACE(level);
        TokenList tokens{word(TOKEN_ADPCFGSPANADD)};
        if (level != 255) tokens.add(word(TOKEN_RAID)).add(num(level));
        tokens.add(word(TOKEN_ARRAY)).add(num(0)).add(word(TOKEN_CHANNEL_TARGET_LIST, "252:0,252:1"));
        tokens.add(word(TOKEN_ARRAY)).add(num(1)).add(word(TOKEN_CHANNEL_TARGET_LIST, "252:2,252:3"));
        tokens.add(word(TOKEN_FORCE)).add(word(TOKEN_ADAPTER)).add(num(0));
        Records records(parseWith(TOKEN_ADPCFGSPANADD, tokens));
        // Level 5 and the missing level are refused, while 10, 50 and 60 go on to the record
        // checks.
        if (level < 10 || level == 255) {
            EXPECT_EQ(records.list, nullptr);
            continue;
        }
        CfgAddParsedObject* r = records.first();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getCommandId(), TOKEN_ADPCFGSPANADD);
        EXPECT_EQ(r->getRaidLevel(), level);
        EXPECT_EQ(r->force, 1);
        ASSERT_EQ(r->getDriveLists()->getCount(), 2);
        // The list at index 1 belongs to the second array option, so the arrays stay separate and
        // in the order of the line.
        EXPECT_EQ(drivesOf(r->getDriveLists()->get(1)), (Drives{{252, 2}, {252, 3}}));
    }
}

// More than one span makes the spanned form of a plain level.
TEST(CfgFreeAllDrvParser, SpanCountAndHotSpareOptions) {
    // The first three fields are the numbers typed, and recordLevel is what the record must hold
    // afterwards. For a refused line recordLevel is a filler that is not read.
    struct Case {
        uint32_t level;
        uint32_t spans;
        uint32_t hsps;
        bool ok;
        uint8_t recordLevel;
    };
    // Level 5 with 2 spans becomes 50 and level 1 with 3 spans becomes 10, while 0 stays 0 even
    // with 2 spans. Level 10 with one span is kept as typed. A span or hot-spare count of 256 is
    // refused, since its low byte would read as 0.
    const Case cases[] = {{5, 2, 1, true, 50},  {1, 3, 0, true, 10},   {0, 2, 0, true, 0},
                          {10, 1, 0, true, 10}, {5, 256, 0, false, 0}, {5, 1, 256, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.spans << " " << c.hsps);
        TokenList tokens{word(TOKEN_ADPCFGALLFREEDRV),
                         word(TOKEN_RAID),
                         num(c.level),
                         word(TOKEN_SATAONLY),
                         word(TOKEN_SPAN_COUNT),
                         num(c.spans),
                         word(TOKEN_HSP_COUNT),
                         num(c.hsps),
                         word(TOKEN_HSP_TYPE),
                         word(TOKEN_DEDICATED),
                         word(TOKEN_NONREVERTIBLE),
                         word(TOKEN_ADAPTER),
                         num(0)};
        std::unique_ptr<Parser> parser(createParser<CfgFreeAllDrvParser>(TOKEN_ADPCFGALLFREEDRV));
        Records records(parser->parse(tokens.get()));
        // Compares both ways, so a wrongly accepted line fails as well as a wrongly refused one.
        // It also guards the read of the list below.
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        auto* r = dynamic_cast<CfgAutoParsedObject*>(records.list->get(0));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getRaidLevel(), c.recordLevel);
        EXPECT_EQ(r->getSpanCount(), c.spans);
        EXPECT_EQ(r->getHspCount(), c.hsps);
        EXPECT_EQ(r->getSataOnly(), 1);
        EXPECT_EQ(r->getDedicated(), 1);
        // Enclosure affinity is not on the line and stays 0, whereas the dedicated word sets its
        // flag to 1 and the non-revertible word leaves the revertible flag at 0.
        EXPECT_EQ(r->getEnclAffinity(), 0);
        EXPECT_EQ(r->getRevertible(), 0);
        EXPECT_EQ(r->getAfterLd(), CfgAddParsedObject::kNoAfterLd);
        // The line names no drives, and the record says so with a null pointer, not an empty list.
        // Code that handles both kinds of record has to test for it.
        EXPECT_EQ(r->getDriveLists(), nullptr);
        std::unique_ptr<ParsedObject> clone(r->clone());
        // The cast shows that clone() called through the base type keeps the derived type, and
        // with it the span count that the base fields do not hold.
        auto* copy = dynamic_cast<CfgAutoParsedObject*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getSpanCount(), c.spans);
    }
}

}  // namespace
