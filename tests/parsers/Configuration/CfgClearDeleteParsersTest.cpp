// The command lines of the configuration clear, the deletion of virtual
// drives, the free-space information and the configuration save and
// restore: the records each parser makes, per adapter, and the lines it
// refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/Configuration/CfgClrParser.h"
#include "parsers/Configuration/CfgSaveRestoreParser.h"
#include "parsers/Configuration/FreeSpaceInfoParser.h"
#include "parsers/Configuration/LdDelParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;

// The records of one parse, released with it.
struct ParsedRecords {
    // Takes over the list and its records; the caller must not delete either. The list may be
    // null, which is how a parser reports a refused line.
    explicit ParsedRecords(ArrayList<ParsedObject*>* list) : list(list) {}
    // Also runs when an ASSERT returns from the test early, so the records are freed on that path
    // too.
    ~ParsedRecords() {
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    // Gives null when the record is of another type. The list itself is not checked, so a test has
    // to assert that it is not null, and that the index is below the count, before calling this.
    template <class T>
    T* at(uint8_t i) const {
        return dynamic_cast<T*>(list->get(i));
    }
    ArrayList<ParsedObject*>* list;
};

// Two adapters on one line make two records, and the force flag has to reach both. The run without
// the word shows that the flag is 0 by default.
TEST(CfgClrParser, ForceIsTheSameForEveryAdapter) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        vxtest::TokenList line{word(TOKEN_ADPCFGCLR)};
        if (force) line.add(word(TOKEN_FORCE));
        line.add(word(TOKEN_ADAPTER)).add(num(0)).add(num(3));
        std::unique_ptr<Parser> parser(createParser<CfgClrParser>(TOKEN_ADPCFGCLR));
        ParsedRecords records(parser->parse(line.get()));
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 2);
        for (uint8_t i = 0; i < 2; ++i) {
            auto* r = records.at<AdpCfgClrParsedObject>(i);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getCommandId(), TOKEN_ADPCFGCLR);
            // The line names adapters 0 and 3, so index 0 gives 0 and index 1 gives 3. The gap
            // shows that the number comes from the line and not from the record's position.
            EXPECT_EQ(r->getAdapterNumber(), i * 3);
            EXPECT_EQ(r->getForce(), force ? 1 : 0);
            std::unique_ptr<ParsedObject> copy(r->clone());
            // The clone has to be of the full type and carry the flag, not just the base fields
            // such as the adapter number.
            auto* c = dynamic_cast<AdpCfgClrParsedObject*>(copy.get());
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->getForce(), r->getForce());
            EXPECT_EQ(c->getAdapterNumber(), r->getAdapterNumber());
        }
    }
}

// Runs the same parser class under two command words and checks that the record keeps the word it
// was made for, along with the drive selection.
TEST(LdDelParser, SelectionAllAndForce) {
    // lds, all and force are what the record must hold; in the rows that are refused they are
    // fillers and are not read.
    struct Case {
        const char* name;
        uint16_t command;
        std::vector<Tok> options;  // between the command word and -a0
        bool ok;
        std::vector<uint8_t> lds;
        uint8_t all;
        uint8_t force;
    };
    // Selecting all drives is stored twice over: as the single list entry 64 and as the all flag.
    // A typed list is kept as it was given, so 5, 1, 5 stays three entries and is neither sorted
    // nor reduced to two. A line that selects nothing is refused, not taken as all drives.
    const Case cases[] = {
        {"a list keeps its order and duplicates",
         TOKEN_LDDEL,
         {word(TOKEN_LOGICAL_DRIVE), num(5), num(1), num(5)},
         true,
         {5, 1, 5},
         0,
         0},
        {"all drives", TOKEN_LDDEL, {word(TOKEN_ALL_LOGICAL_DRIVE)}, true, {64}, 1, 0},
        {"forced", TOKEN_LDDEL, {word(TOKEN_LOGICAL_DRIVE), num(2), word(TOKEN_FORCE)}, true, {2}, 0, 1},
        {"SSD cache volumes, all", TOKEN_CFGQUICKSTACKDEL, {word(TOKEN_ALL_LOGICAL_DRIVE)}, true, {64}, 1, 0},
        {"no drive selected", TOKEN_LDDEL, {}, false, {}, 0, 0},
        {"-L without a number", TOKEN_LDDEL, {word(TOKEN_LOGICAL_DRIVE)}, false, {}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vxtest::TokenList line{word(k.command)};
        for (const Tok& t : k.options) line.add(t);
        line.add(word(TOKEN_ADAPTER)).add(num(0));
        std::unique_ptr<Parser> parser(createParser<LdDelParser>(k.command));
        ParsedRecords records(parser->parse(line.get()));
        // A refusal is a null list, not an empty one, so the test stops here before it touches a
        // record.
        if (!k.ok) {
            EXPECT_EQ(records.list, nullptr);
            continue;
        }
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 1);
        auto* r = records.at<LdDelParsedObject>(0);
        ASSERT_NE(r, nullptr);
        std::unique_ptr<ParsedObject> copy(r->clone());
        auto* c = dynamic_cast<LdDelParsedObject*>(copy.get());
        ASSERT_NE(c, nullptr);
        // The same checks run on the record and its clone, so a field that clone() forgets fails
        // here.
        for (LdDelParsedObject* o : {r, c}) {
            EXPECT_EQ(o->getCommandId(), k.command);
            std::vector<uint8_t> lds;
            // Collecting the numbers first compares count and order in one step, and a failure
            // prints both lists.
            for (uint8_t i = 0; i < o->getLdCount(); ++i) lds.push_back(o->getLd(i));
            EXPECT_EQ(lds, k.lds);
            EXPECT_EQ(o->getAll(), k.all);
            EXPECT_EQ(o->getForce(), k.force);
        }
    }
}

// The word for all adapters is not expanded by the parser: it yields one record that carries the
// kAllAdapters mark in place of an adapter number.
TEST(FreeSpaceInfoParser, OneRecordPerAdapter) {
    vxtest::TokenList line{word(TOKEN_ADPFREESPACEINFO), word(TOKEN_ALL_ADAPTER)};
    std::unique_ptr<Parser> parser(createParser<FreeSpaceInfoParser>(TOKEN_ADPFREESPACEINFO));
    ParsedRecords records(parser->parse(line.get()));
    ASSERT_NE(records.list, nullptr);
    ASSERT_EQ(records.list->getCount(), 1);
    auto* r = records.at<FreeSpaceInfoParsedObject>(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getCommandId(), TOKEN_ADPFREESPACEINFO);
    EXPECT_EQ(r->getAdapterNumber(), ParsedObject::kAllAdapters);
}

TEST(CfgSaveRestoreParser, TheFileNameMustBeAFreeWord) {
    // The words include the adapter option, unlike in the deletion test, because one case has to
    // put the file option behind it.
    struct Case {
        const char* name;
        std::vector<Tok> words;  // after the command word
        bool ok;
    };
    // The word after the file option counts by its token kind: a number or a keyword in that place
    // refuses the line, and so does having nothing after it.
    const Case cases[] = {
        {"a free word",
         {word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "saved.cfg"), word(TOKEN_ADAPTER), num(1)},
         true},
        {"a number", {word(TOKEN_FILE), num(7), word(TOKEN_ADAPTER), num(1)}, false},
        {"a keyword", {word(TOKEN_FILE), word(TOKEN_FORCE), word(TOKEN_ADAPTER), num(1)}, false},
        {"-f at the end", {word(TOKEN_ADAPTER), num(1), word(TOKEN_FILE)}, false},
    };
    for (uint16_t command : {TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(command));
            vxtest::TokenList line{word(command)};
            for (const Tok& t : k.words) line.add(t);
            // Set up before the parser is made, so that text printed while it is created or while
            // it parses is caught as well.
            vxtest::ConsoleCapture console;
            std::unique_ptr<Parser> parser(createParser<CfgSaveRestoreParser>(command));
            ParsedRecords records(parser->parse(line.get()));
            // Holds for the refused lines too: a wrong kind of word is turned down without a
            // message from the parser. The cast failure in the next test is the contrast.
            EXPECT_EQ(console.text(), "");
            if (!k.ok) {
                EXPECT_EQ(records.list, nullptr);
                continue;
            }
            ASSERT_NE(records.list, nullptr);
            ASSERT_EQ(records.list->getCount(), 1);
            auto* r = records.at<CfgSaveRestorePo>(0);
            ASSERT_NE(r, nullptr);
            std::unique_ptr<ParsedObject> copy(r->clone());
            auto* c = dynamic_cast<CfgSaveRestorePo*>(copy.get());
            ASSERT_NE(c, nullptr);
            // Both commands share one record type, so the command id is what tells a save from a
            // restore, and the clone must keep it along with the file name.
            for (CfgSaveRestorePo* o : {r, c}) {
                EXPECT_EQ(o->getCommandId(), command);
                EXPECT_EQ(o->getAdapterNumber(), 1);
                EXPECT_STREQ(o->getFileName().c_str(), "saved.cfg");
            }
        }
    }
}

// The word has the right kind but no text behind it, so it gets past the kind check that stops
// numbers and keywords and fails one step later, when its value is read.
TEST(CfgSaveRestoreParser, AFileWordWithoutTextIsACastFailure) {
    vxtest::TokenList line{word(TOKEN_ADPCFGSAVE), word(TOKEN_FILE)};
    // The token is built directly, with a null pointer as its value, and is added to the
    // underlying list. This is a different thing from a word whose text has a length of zero.
    line.get()->add(new Token(TOKEN_ALPHANUM_CONSTANT, nullptr));
    line.add(word(TOKEN_ADAPTER)).add(num(0));
    vxtest::ConsoleCapture console;
    std::unique_ptr<Parser> parser(createParser<CfgSaveRestoreParser>(TOKEN_ADPCFGSAVE));
    ParsedRecords records(parser->parse(line.get()));
    EXPECT_EQ(records.list, nullptr);
    // The whole output is compared, so the message has to appear once and with nothing around it.
    // The line is refused as well, so no record without a file name gets through.
    EXPECT_EQ(console.text(), "Adapter #0: Dynamic cast failed on tokenValueStr.\n");
}

}  // namespace
