// The command lines of showing and changing virtual-drive properties: the
// record each parser makes (property, immediate flag, name, drives, one per
// adapter) and the words of the other command refused in the property's place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/VirtualDrive/LdPropParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Takes over the parser's result, null included, and frees the records before the list. Keep it a
// single local variable, as a copy would free the same records twice.
struct PropRecords {
    explicit PropRecords(ArrayList<ParsedObject*>* list) : list(list) {}
    ~PropRecords() {
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    ArrayList<ParsedObject*>* list;
};

constexpr uint16_t kGet = TOKEN_GET_LDPROPERTY;
constexpr uint16_t kSet = TOKEN_SET_LDPROPERTY;
// Printed when a word of the other command stands in the property's place; lines that merely lack
// a drive or a property fail without any text.
const std::string kRefused = "\nInvalid option specified.\n";

// Each case gives only the words between the command and the adapters; the loop adds the rest and
// checks console text, result and records. The cache word is accepted for get and refused for set,
// the write-back word is refused for get and accepted for set, and TOKEN_DSBLPI is valid in both.
TEST(LdPropParser, RecordsAndRefusals) {
    struct Case {
        const char* name;
        uint16_t command;
        std::vector<vxtest::Tok> words;  // between the command word and the adapters
        bool ok;
        // For a refused line this and the next three fields are fillers that are not compared.
        uint16_t property;
        uint8_t immediate;
        const char* recordName;
        // The all-drives word shows up as the single entry 64, not as a list of every drive.
        std::vector<uint8_t> lds;
        std::string printed;
    };
    // Two cases show how far a property reads on. A name followed directly by the drive word stays
    // empty and leaves that word alone, so drive 2 is still found. The number 3 behind
    // TOKEN_DSBLPI is consumed without a message and does not join the drives, which remain {0}.
    const Case cases[] = {
        {"get cache",
         kGet,
         {word(TOKEN_CACHE), word(TOKEN_LOGICAL_DRIVE), num(0)},
         true,
         TOKEN_CACHE,
         0,
         "",
         {0},
         ""},
        {"get protection information",
         kGet,
         {word(TOKEN_DSBLPI), word(TOKEN_ALL_LOGICAL_DRIVE)},
         true,
         TOKEN_DSBLPI,
         0,
         "",
         {64},
         ""},
        {"get with a change word",
         kGet,
         {word(TOKEN_WB), word(TOKEN_LOGICAL_DRIVE), num(0)},
         false,
         0,
         0,
         "",
         {},
         kRefused},
        {"set with a read word",
         kSet,
         {word(TOKEN_CACHE), word(TOKEN_LOGICAL_DRIVE), num(0)},
         false,
         0,
         0,
         "",
         {},
         kRefused},
        {"set a name",
         kSet,
         {word(TOKEN_NAME), word(TOKEN_ALPHANUM_CONSTANT, "Data1"), word(TOKEN_LOGICAL_DRIVE), num(0)},
         true,
         TOKEN_NAME,
         0,
         "Data1",
         {0},
         ""},
        {"a name with no text",
         kSet,
         {word(TOKEN_NAME), word(TOKEN_LOGICAL_DRIVE), num(2)},
         true,
         TOKEN_NAME,
         0,
         "",
         {2},
         ""},
        {"write back at once",
         kSet,
         {word(TOKEN_WB), word(TOKEN_IMMEDIATE), word(TOKEN_LOGICAL_DRIVE), num(1), num(3)},
         true,
         TOKEN_WB,
         1,
         "",
         {1, 3},
         ""},
        {"lift a cache block",
         kSet,
         {word(TOKEN_REMOVE_BLKACCESS), word(TOKEN_ALL_LOGICAL_DRIVE)},
         true,
         TOKEN_REMOVE_BLKACCESS,
         0,
         "",
         {64},
         ""},
        {"disable PI, a number after it taken",
         kSet,
         {word(TOKEN_DSBLPI), num(3), word(TOKEN_LOGICAL_DRIVE), num(0)},
         true,
         TOKEN_DSBLPI,
         0,
         "",
         {0},
         ""},
        {"no drive selected", kSet, {word(TOKEN_WT)}, false, 0, 0, "", {}, ""},
        {"no property", kGet, {word(TOKEN_LOGICAL_DRIVE), num(0)}, false, 0, 0, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(c.command)};
        for (const vxtest::Tok& t : c.words) tokens.add(t);
        // Adapters 0 and 1 in this order, so a record's index in the result equals its adapter
        // number; the loop over a relies on that.
        tokens.add(word(TOKEN_ADAPTER)).add(num(0)).add(num(1));
        std::unique_ptr<Parser> parser(createParser<LdPropParser>(c.command));
        vxtest::ConsoleCapture console;
        PropRecords records(parser->parse(tokens.get()));
        // Checked ahead of the ASSERT so that a wrong message is reported even if the parse result
        // is wrong too.
        EXPECT_EQ(console.text(), c.printed);
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        // One record per adapter, and a clone of each, all alike.
        ASSERT_EQ(records.list->getCount(), 2);
        for (uint8_t a = 0; a < 2; ++a) {
            auto* r = dynamic_cast<LdPropParsedObject*>(records.list->get(a));
            ASSERT_NE(r, nullptr);
            // Owned by copy, while r still belongs to records; the two are freed separately, so a
            // clone must not share anything that both would delete.
            std::unique_ptr<ParsedObject> copy(r->clone());
            auto* r2 = dynamic_cast<LdPropParsedObject*>(copy.get());
            ASSERT_NE(r2, nullptr);
            // The same checks run on the original and its clone, so a field that clone() forgets
            // to copy fails here.
            for (LdPropParsedObject* rec : {r, r2}) {
                EXPECT_EQ(rec->getCommandId(), c.command);
                EXPECT_EQ(rec->getAdapterNumber(), a);
                EXPECT_EQ(rec->getProperty(), c.property);
                EXPECT_EQ(rec->immediate, c.immediate);
                EXPECT_EQ(rec->getName(), c.recordName);
                std::vector<uint8_t> lds;
                // Gathers the drives into a vector so that a wrong count, order or value shows up
                // in one comparison.
                for (uint8_t i = 0; i < rec->getLdCount(); ++i) lds.push_back(rec->getLd(i));
                EXPECT_EQ(lds, c.lds);
            }
        }
    }
}

}  // namespace
