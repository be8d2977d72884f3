// The drive commands' command lines: the PhysDrv list kept once for all
// records (info, offline, good, JBOD) or copied into each (online, mark
// missing, locate), the word that picks the mode, and Force.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/PhysicalDrive/PdInfoParser.h"
#include "parsers/PhysicalDrive/PdListParser.h"
#include "parsers/PhysicalDrive/PdMakeGoodParser.h"
#include "parsers/PhysicalDrive/PdMakeSystemParser.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"
#include "parsers/PhysicalDrive/PdOnLnParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;
using Drives = std::vector<std::pair<unsigned, unsigned>>;

// Owns a parse result and frees both the records and the list. A test that frees them itself must
// set list to null first, or the destructor frees them again.
struct Records {
    ArrayList<ParsedObject*>* list = nullptr;
    ~Records() {
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    ParsedObject* at(uint8_t i) const { return list->get(i); }
};

// A template so that any list whose entries have getEnclId() and getSlot() can be compared as
// plain pairs, whichever record it came from.
template <class Entry>
Drives drivesOf(ArrayList<Entry*>* list) {
    Drives out;
    for (uint8_t i = 0; i < list->getCount(); ++i)
        out.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
    return out;
}

// Parses the words with the parser registered for `code`.
void parse(Parser* parser, std::initializer_list<Tok> words, Records* out) {
    // The token list ends with this function, so the records must not depend on it afterwards.
    vxtest::TokenList tokens(words);
    out->list = parser->parse(tokens.get());
}

// Four commands, one ownership rule: all records of a parse and their clones point to the same
// drive list, which lives until the last of them is gone. The test checks this by deleting the
// holders in stages: first the parser, then the records, and the clone last.
TEST(PdSharedListParsers, EveryRecordAndCloneSharesOneListThatGoesWithTheLast) {
    struct Case {
        const char* name;
        uint16_t word;
        // A plain function pointer, which lets one table hold factories for different parser
        // classes.
        Parser* (*create)(unsigned short);
        uint16_t recordId;
    };
    const Case cases[] = {
        {"info", TOKEN_PDINFO, &createParser<PdInfoParser>, TOKEN_PDINFO},
        {"offline", TOKEN_PDOFFLINE, &createParser<PdOffLnParser>, TOKEN_PDOFFLINE},
        {"good", TOKEN_PDMAKEGOOD, &createParser<PdMakeGoodParser>, TOKEN_PDMAKEGOOD},
        {"jbod", TOKEN_PDMAKESYSTEM, &createParser<PdMakeSystemParser>, TOKEN_PDMAKESYSTEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records records;
        std::unique_ptr<Parser> parser(c.create(c.word));
        parse(parser.get(),
              {word(c.word), word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "1:2, 1:3 :4 ?:5"),
               word(TOKEN_ADAPTER), num(0), num(1)},
              &records);
        // Destroyed before anything is read, so the checks below fail if the list still belonged
        // to the parser.
        parser.reset();
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 2);
        // Finds the list by record type. Info has its own record class, while offline, good and
        // JBOD share PdOffLineParsedObject and differ in their command id. Any other type gives
        // null, which the ASSERT below catches.
        auto listOf = [](ParsedObject* r) -> ArrayList<EnclSlotId*>* {
            if (auto* info = dynamic_cast<PdInfoParsedObject*>(r)) return info->getPdList();
            if (auto* off = dynamic_cast<PdOffLineParsedObject*>(r)) return off->getPdList();
            return nullptr;
        };
        ArrayList<EnclSlotId*>* shared = listOf(records.at(0));
        ASSERT_NE(shared, nullptr);
        // Compares addresses, not contents: two equal copies would fail here.
        EXPECT_EQ(listOf(records.at(1)), shared);
        // Items may be split by a comma, a space or both. An item with nothing before the colon
        // gets enclosure 0xFFFF, and one with a question mark gets 0xCCCC, so ":4 ?:5" reads as
        // {0xFFFF, 4} and {0xCCCC, 5}.
        EXPECT_EQ(drivesOf(shared), (Drives{{1, 2}, {1, 3}, {0xFFFF, 4}, {0xCCCC, 5}}));
        EXPECT_EQ(records.at(0)->getCommandId(), c.recordId);
        EXPECT_EQ(records.at(1)->getAdapterNumber(), 1);

        // A clone shares the list and keeps it alive after the records have gone
        // (the sanitizer build catches a list freed too early or never).
        std::unique_ptr<ParsedObject> clone(records.at(1)->clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(listOf(clone.get()), shared);
        for (uint8_t i = 0; i < records.list->getCount(); ++i) delete records.at(i);
        delete records.list;
        // Keeps the Records destructor from deleting a second time what was just freed by hand.
        records.list = nullptr;
        EXPECT_EQ(drivesOf(listOf(clone.get())), (Drives{{1, 2}, {1, 3}, {0xFFFF, 4}, {0xCCCC, 5}}));
    }
}

// Each case repeats the PhysDrv word with its own list. The last list counts, so "1:2" followed by
// "3:4" leaves just {3, 4}, and one bad item fails the parse even when a good item or a good list
// came before it.
TEST(PdSharedListParsers, ABadOrMissingListFailsTheParseAndALaterListReplacesAnEarlier) {
    struct Case {
        const char* name;
        std::vector<const char*> lists;
        bool ok;
        Drives drives;
    };
    const Case cases[] = {
        {"no list", {}, false, {}},
        {"an item without a colon", {"1-2"}, false, {}},
        {"a loose item", {"1:2,32:1:2"}, false, {}},
        {"the later list wins", {"1:2", "3:4"}, true, {{3, 4}}},
        {"a bad later list drops the earlier", {"1:2", "x:4"}, false, {}},
        {"an empty list names no drive", {""}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(TOKEN_PDOFFLINE), word(TOKEN_ADAPTER), num(0)};
        // Added behind the adapter words, so the lists are also read when they do not come first
        // on the line.
        for (const char* l : c.lists) tokens.add(word(TOKEN_PHYSDRV)).add(word(TOKEN_CHANNEL_TARGET_LIST, l));
        std::unique_ptr<Parser> parser(createParser<PdOffLnParser>(TOKEN_PDOFFLINE));
        Records records;
        records.list = parser->parse(tokens.get());
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        auto* r = dynamic_cast<PdOffLineParsedObject*>(records.at(0));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(drivesOf(r->getPdList()), c.drives);
    }
}

// Without an adapter the parse still succeeds: the result is an empty list, not null, so callers
// must tell the two apart. The drive list was read but no record holds it, which leaves the parser
// to free it.
TEST(PdSharedListParsers, NoAdapterSelectedGivesNoRecordAndKeepsNothing) {
    std::unique_ptr<Parser> parser(createParser<PdInfoParser>(TOKEN_PDINFO));
    Records records;
    parse(parser.get(), {word(TOKEN_PDINFO), word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "1:2")},
          &records);
    ASSERT_NE(records.list, nullptr);
    EXPECT_EQ(records.list->getCount(), 0);
}

TEST(PdMakeGoodParser, ForceIsCarriedByEveryRecord) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        vxtest::TokenList tokens{word(TOKEN_PDMAKEGOOD),
                                 word(TOKEN_PHYSDRV),
                                 word(TOKEN_CHANNEL_TARGET_LIST, "1:2"),
                                 word(TOKEN_ADAPTER),
                                 num(0),
                                 num(3)};
        // Comes last, after both adapter numbers, and still has to reach the records of adapters 0
        // and 3.
        if (force) tokens.add(word(TOKEN_FORCE));
        std::unique_ptr<Parser> parser(createParser<PdMakeGoodParser>(TOKEN_PDMAKEGOOD));
        Records records;
        records.list = parser->parse(tokens.get());
        ASSERT_NE(records.list, nullptr);
        for (uint8_t i = 0; i < 2; ++i)
            EXPECT_EQ(dynamic_cast<PdOffLineParsedObject*>(records.at(i))->getForce(), force ? 1 : 0);
    }
}

// One parser serves four commands and takes the mode from the first word. A bare locate means
// start. Start or stop counts only directly behind the locate word: a Stop at the end of the line
// is reported as unexpected, and the parse goes on with start.
TEST(PdOnLnParser, TheWordChoosesTheModeAndLocateTakesStartOrStopRightAfterIt) {
    struct Case {
        const char* name;
        std::vector<Tok> words;
        uint8_t mode;
        // Stays 0 in the modes other than locate.
        uint8_t locate;
        std::string printed;
    };
    const Tok list = word(TOKEN_CHANNEL_TARGET_LIST, "252:1");
    const Tok physDrv = word(TOKEN_PHYSDRV);
    const Case cases[] = {
        {"online", {word(TOKEN_PDONLINE), physDrv, list}, PdOnLineParsedObject::kOnline, 0, ""},
        {"mark missing",
         {word(TOKEN_PDMARKMISSING), physDrv, list},
         PdOnLineParsedObject::kMarkMissing,
         0,
         ""},
        {"get missing", {word(TOKEN_PDGETMISSING)}, PdOnLineParsedObject::kGetMissing, 0, ""},
        {"locate",
         {word(TOKEN_PDLOCATE), physDrv, list},
         PdOnLineParsedObject::kLocate,
         PdOnLineParsedObject::kLocateStart,
         ""},
        {"locate start",
         {word(TOKEN_PDLOCATE), word(TOKEN_START), physDrv, list},
         PdOnLineParsedObject::kLocate,
         PdOnLineParsedObject::kLocateStart,
         ""},
        {"locate stop",
         {word(TOKEN_PDLOCATE), word(TOKEN_STOP), physDrv, list},
         PdOnLineParsedObject::kLocate,
         PdOnLineParsedObject::kLocateStop,
         ""},
        {"stop elsewhere is no option of this parser",
         {word(TOKEN_PDLOCATE), physDrv, list, word(TOKEN_STOP, "Stop")},
         PdOnLineParsedObject::kLocate,
         PdOnLineParsedObject::kLocateStart,
         "Unexpected parameter Stop given in the command line.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{};
        for (const Tok& t : c.words) tokens.add(t);
        // The adapter words are the same for every case and close the line, so the table leaves
        // them out.
        tokens.add(word(TOKEN_ADAPTER)).add(num(0));
        // Created with code 0 to show that neither the mode nor the record's command id is taken
        // from the code given to the factory.
        std::unique_ptr<Parser> parser(createParser<PdOnLnParser>(0));
        vxtest::ConsoleCapture console;
        Records records;
        records.list = parser->parse(tokens.get());
        ASSERT_NE(records.list, nullptr);
        auto* r = dynamic_cast<PdOnLineParsedObject*>(records.at(0));
        ASSERT_NE(r, nullptr);
        // The same id for all modes, so whoever handles the record has to look at getMode() to
        // tell locate from online.
        EXPECT_EQ(r->getCommandId(), TOKEN_PDONLINE);
        EXPECT_EQ(r->getMode(), c.mode);
        EXPECT_EQ(r->getLocateOption(), c.locate);
        // A message does not mean failure here: the misplaced Stop prints one although a record
        // was made.
        EXPECT_EQ(console.text(), c.printed);
    }
}

// The opposite of the shared-list parsers in two ways: a second list adds to the first instead of
// replacing it, and each record holds its own entries.
TEST(PdOnLnParser, ListsAddUpEachRecordOwnsACopyAndABadListFailsTheParse) {
    std::unique_ptr<Parser> parser(createParser<PdOnLnParser>(TOKEN_PDONLINE));
    Records records;
    // One PhysDrv word followed by two list tokens; the drives of both end up in one list, in the
    // order typed.
    parse(parser.get(),
          {word(TOKEN_PDONLINE), word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "1:2,1:3"),
           word(TOKEN_CHANNEL_TARGET_LIST, "?:4"), word(TOKEN_ADAPTER), num(0), num(2)},
          &records);
    parser.reset();
    ASSERT_NE(records.list, nullptr);
    ASSERT_EQ(records.list->getCount(), 2);
    auto* first = dynamic_cast<PdOnLineParsedObject*>(records.at(0));
    auto* second = dynamic_cast<PdOnLineParsedObject*>(records.at(1));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(drivesOf(first->getPdList()), (Drives{{1, 2}, {1, 3}, {0xCCCC, 4}}));
    // Compares the first entries, not the list objects, because two lists holding the same entry
    // pointers would still be sharing.
    EXPECT_NE(first->getPdList()->get(0), second->getPdList()->get(0));
    std::unique_ptr<ParsedObject> clone(second->clone());
    EXPECT_EQ(drivesOf(dynamic_cast<PdOnLineParsedObject*>(clone.get())->getPdList()),
              drivesOf(second->getPdList()));

    // A list that cannot be read must not leave a command that does nothing
    // and reports success.
    std::unique_ptr<Parser> refusing(createParser<PdOnLnParser>(TOKEN_PDONLINE));
    Records none;
    // The second item, "1", has no colon. The good "1:2" in front of it does not save the line, so
    // no command runs on part of the drives.
    parse(refusing.get(),
          {word(TOKEN_PDONLINE), word(TOKEN_PHYSDRV), word(TOKEN_CHANNEL_TARGET_LIST, "1:2,1"),
           word(TOKEN_ADAPTER), num(0)},
          &none);
    EXPECT_EQ(none.list, nullptr);
}

// Both words give the same record type, so the command id, taken from the parser's code, is what
// tells the two lists apart later.
TEST(PdListParser, BothWordsGiveARecordWithTheParsersCode) {
    for (uint16_t code : {TOKEN_PDLIST, TOKEN_PRESERVEDCACHELIST}) {
        SCOPED_TRACE(code);
        std::unique_ptr<Parser> parser(createParser<PdListParser>(code));
        Records records;
        parse(parser.get(), {word(code), word(TOKEN_ADAPTER), num(0)}, &records);
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 1);
        EXPECT_NE(dynamic_cast<PdListParsedObject*>(records.at(0)), nullptr);
        EXPECT_EQ(records.at(0)->getCommandId(), code);
        EXPECT_EQ(records.at(0)->getAdapterNumber(), 0);
    }
}

}  // namespace
