// The command lines of the configuration display and of the virtual-drive
// information and listing: the records each parser makes, per adapter, with
// the drive selection and the force flag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/Configuration/CfgDsplyParser.h"
#include "parsers/VirtualDrive/LdInfoParser.h"
#include "parsers/VirtualDrive/LdPdInfoParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Holds the result of one parse and frees the records before the list that points to them. It
// accepts null, the result of a refused line, and then has nothing to free.
struct Records {
    explicit Records(ArrayList<ParsedObject*>* list) : list(list) {}
    ~Records() {
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    ArrayList<ParsedObject*>* list;
};

// Both command words go through the same parser class and give the same record type, so the id in
// the record is the one thing that tells them apart later.
TEST(CfgDsplyParser, EachCommandWordKeepsItsIdForEveryAdapter) {
    for (uint16_t code : {TOKEN_ADPCFGDISP, TOKEN_QUICKSTACKDSPLY}) {
        SCOPED_TRACE(code);
        vxtest::TokenList tokens{word(code), word(TOKEN_ADAPTER), num(0), num(2)};
        std::unique_ptr<Parser> parser(createParser<CfgDsplyParser>(code));
        Records records(parser->parse(tokens.get()));
        ASSERT_NE(records.list, nullptr);
        ASSERT_EQ(records.list->getCount(), 2);
        for (uint8_t i = 0; i < 2; ++i) {
            auto* r = dynamic_cast<CfgDsplyParsedObject*>(records.list->get(i));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getCommandId(), code);
            // The line names adapters 0 and 2, so the expected numbers are 0 * 2 = 0 and 1 * 2 =
            // 2. A parser that counted the records instead of reading the numbers would give 1 for
            // the second.
            EXPECT_EQ(r->getAdapterNumber(), i * 2);
            std::unique_ptr<ParsedObject> copy(r->clone());
            // The clone is read through the base type, since the id and the adapter number are all
            // that this test compares.
            EXPECT_EQ(copy->getCommandId(), code);
            EXPECT_EQ(copy->getAdapterNumber(), i * 2);
        }
    }
}

TEST(LdInfoParser, SelectionAndForce) {
    // The options stand between the command word and the adapter option that the loop adds. For
    // the refused rows lds and force are fillers.
    struct Case {
        const char* name;
        uint16_t command;
        std::vector<vxtest::Tok> options;
        bool ok;
        std::vector<uint8_t> lds;
        uint8_t force;
    };
    // Drive numbers run up to 63, because 64 is the entry that a record uses for all drives. A
    // typed 64 must therefore be refused, or it would select all of them. 257 is refused too,
    // since cutting it to a byte would silently pick drive 1.
    const Case cases[] = {
        {"a list keeps order and duplicates",
         TOKEN_LDINFO,
         {word(TOKEN_LOGICAL_DRIVE), num(1), num(1), num(0)},
         true,
         {1, 1, 0},
         0},
        {"all drives", TOKEN_LDINFO, {word(TOKEN_ALL_LOGICAL_DRIVE)}, true, {64}, 0},
        {"the highest drive number", TOKEN_LDINFO, {word(TOKEN_LOGICAL_DRIVE), num(63)}, true, {63}, 0},
        {"a number that would alias all drives",
         TOKEN_LDINFO,
         {word(TOKEN_LOGICAL_DRIVE), num(64)},
         false,
         {},
         0},
        {"a number past a byte", TOKEN_LDINFO, {word(TOKEN_LOGICAL_DRIVE), num(257)}, false, {}, 0},
        {"no drive selected", TOKEN_LDINFO, {}, false, {}, 0},
        {"-L without a number", TOKEN_LDINFO, {word(TOKEN_LOGICAL_DRIVE)}, false, {}, 0},
        {"discard with force",
         TOKEN_DISCARDPRESERVEDCACHE,
         {word(TOKEN_LOGICAL_DRIVE), num(3), word(TOKEN_FORCE)},
         true,
         {3},
         1},
        {"discard without force",
         TOKEN_DISCARDPRESERVEDCACHE,
         {word(TOKEN_ALL_LOGICAL_DRIVE)},
         true,
         {64},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(c.command)};
        for (const vxtest::Tok& t : c.options) tokens.add(t);
        tokens.add(word(TOKEN_ALL_ADAPTER));
        std::unique_ptr<Parser> parser(createParser<LdInfoParser>(c.command));
        Records records(parser->parse(tokens.get()));
        // Checks acceptance and refusal in one comparison and ends the test on a mismatch, so the
        // lines below can rely on a list being there.
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        ASSERT_EQ(records.list->getCount(), 1);
        auto* r = dynamic_cast<LdInfoParsedObject*>(records.list->get(0));
        ASSERT_NE(r, nullptr);
        std::unique_ptr<ParsedObject> copy(r->clone());
        auto* c2 = dynamic_cast<LdInfoParsedObject*>(copy.get());
        ASSERT_NE(c2, nullptr);
        // The record and its clone go through the same checks; a drive list or force flag lost in
        // cloning would show in the second pass.
        for (LdInfoParsedObject* rec : {r, c2}) {
            EXPECT_EQ(rec->getCommandId(), c.command);
            // The line asks for all adapters, which makes one record with the kAllAdapters mark,
            // not one for each adapter found.
            EXPECT_EQ(rec->getAdapterNumber(), ParsedObject::kAllAdapters);
            EXPECT_EQ(rec->getForce(), c.force);
            // An ASSERT, because the loop below takes its range from the expected list and would
            // read past the record's drives if the record held fewer.
            ASSERT_EQ(rec->getLdCount(), c.lds.size());
            for (uint8_t i = 0; i < c.lds.size(); ++i) EXPECT_EQ(rec->getLd(i), c.lds[i]);
        }
    }
}

TEST(LdPdInfoParser, OneRecordPerAdapter) {
    // The adapters are given in falling order on purpose, to show that the records follow the line
    // and are not sorted.
    vxtest::TokenList tokens{word(TOKEN_LDPDINFO), word(TOKEN_ADAPTER), num(1), num(0)};
    std::unique_ptr<Parser> parser(createParser<LdPdInfoParser>(TOKEN_LDPDINFO));
    Records records(parser->parse(tokens.get()));
    ASSERT_NE(records.list, nullptr);
    ASSERT_EQ(records.list->getCount(), 2);
    for (uint8_t i = 0; i < 2; ++i) {
        auto* r = dynamic_cast<LdPdInfoParsedObject*>(records.list->get(i));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getCommandId(), TOKEN_LDPDINFO);
        // Index 0 expects 1 - 0 = 1 and index 1 expects 1 - 1 = 0, the order typed above.
        EXPECT_EQ(r->getAdapterNumber(), 1 - i);
    }
}

}  // namespace
