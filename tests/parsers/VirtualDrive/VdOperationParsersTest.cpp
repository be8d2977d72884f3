// The command lines of the background operations (-LDCC, -LDInit, -LDBI),
// the bad-block table clear and the power-saving policy: what each parser
// records, per adapter, and the lines it refuses after the grammar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/VirtualDrive/LdBBMClearParser.h"
#include "parsers/VirtualDrive/LdOperationParser.h"
#include "parsers/VirtualDrive/LdPowerPolicyParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Runs complete command lines through three parsers and checks the records they give. Each test
// builds the token list, creates the parser for the command word that opens it, and passes the
// result of parse to this holder, which deletes the records and the list at the end of the scope.
// A null list means the line was refused. For accepted lines the tests clone a record, cast it to
// the type expected of that parser and compare its getters.
struct OwnedRecords {
    explicit OwnedRecords(ArrayList<ParsedObject*>* list) : list(list) {}
    ~OwnedRecords() {
        // Refused lines arrive here as null and leave nothing to free.
        if (list == nullptr) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
    ArrayList<ParsedObject*>* list;
};

// Just the -L word: the tests add the drive numbers as separate tokens after it.
const vxtest::Tok kL0{TOKEN_LOGICAL_DRIVE, 0, "L"};
// Adapters 0 and 1, so an accepted line gives two records.
const vxtest::Tok kAdapters[] = {word(TOKEN_ADAPTER), num(0), num(1)};

TEST(LdOperationParser, ActionWordsAndFlags) {
    struct Case {
        const char* name;
        uint16_t command;
        std::vector<vxtest::Tok> words;  // between the command word and -L0
        bool ok;
        uint16_t operation;
        uint8_t full;
        uint8_t force;
    };
    // An action word is valid per command: stop is accepted for -LDBI, while suspend is refused
    // for -LDINIT and enable for -LDCC. Exactly one is needed, so start with stop fails although
    // each is an action word, and so does a line with none. The zeros in refused rows are fillers
    // and are not compared.
    const Case cases[] = {
        {"forced check", TOKEN_LDCC, {word(TOKEN_START), word(TOKEN_FORCE)}, true, TOKEN_START, 0, 1},
        {"full initialization", TOKEN_LDINIT, {word(TOKEN_START), word(TOKEN_FULL)}, true, TOKEN_START, 1, 0},
        {"abort of a background initialization", TOKEN_LDBI, {word(TOKEN_STOP)}, true, TOKEN_STOP, 0, 0},
        {"background initialization setting",
         TOKEN_LDBI,
         {word(TOKEN_GETSETTING)},
         true,
         TOKEN_GETSETTING,
         0,
         0},
        {"progress display", TOKEN_LDINIT, {word(TOKEN_PROGDSPLY)}, true, TOKEN_PROGDSPLY, 0, 0},
        {"two action words", TOKEN_LDCC, {word(TOKEN_START), word(TOKEN_STOP)}, false, 0, 0, 0},
        {"no action word", TOKEN_LDCC, {}, false, 0, 0, 0},
        {"an initialization cannot be suspended", TOKEN_LDINIT, {word(TOKEN_SUSPEND)}, false, 0, 0, 0},
        {"a check cannot be enabled", TOKEN_LDCC, {word(TOKEN_ENABLE)}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(c.command)};
        for (const vxtest::Tok& t : c.words) tokens.add(t);
        // Drives 2 and 0 are given out of order so that the checks below notice a parser that
        // sorts them.
        tokens.add(kL0).add(num(2)).add(num(0));
        for (const vxtest::Tok& t : kAdapters) tokens.add(t);
        // The parser is created for the same command word that opens the list, since one parser
        // class serves all three commands.
        std::unique_ptr<Parser> parser(createParser<LdOperationParser>(c.command));
        OwnedRecords records(parser->parse(tokens.get()));
        // Fails both when a bad line is accepted and when a good one is refused, and ends the test
        // before a null list is used.
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        ASSERT_EQ(records.list->getCount(), 2);
        for (uint8_t i = 0; i < 2; ++i) {
            std::unique_ptr<ParsedObject> copy(records.list->get(i)->clone());
            // Borrowed from copy, which stays the owner until the end of this pass.
            auto* r = dynamic_cast<LdOperationParsedObject*>(copy.get());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getCommandId(), c.command);
            EXPECT_EQ(r->getAdapterNumber(), i);
            EXPECT_EQ(r->getOperation(), c.operation);
            EXPECT_EQ(r->getFull(), c.full);
            EXPECT_EQ(r->getForce(), c.force);
            ASSERT_EQ(r->getLdCount(), 2);
            EXPECT_EQ(r->getLd(0), 2);
            EXPECT_EQ(r->getLd(1), 0);
        }
    }
}

// The action word and the adapter are present, so the missing drive selection is the reason for
// the refusal.
TEST(LdOperationParser, AVirtualDriveSelectionIsNeeded) {
    vxtest::TokenList tokens{word(TOKEN_LDCC), word(TOKEN_SHOWPROG), word(TOKEN_ADAPTER), num(0)};
    std::unique_ptr<Parser> parser(createParser<LdOperationParser>(TOKEN_LDCC));
    OwnedRecords records(parser->parse(tokens.get()));
    EXPECT_EQ(records.list, nullptr);
}

TEST(LdPowerPolicyParser, OnePolicyWordAndADriveSelection) {
    struct Case {
        const char* name;
        std::vector<vxtest::Tok> words;
        bool ok;
        uint16_t policy;
    };
    // The policy is recorded as the token code of its word, so even "none" has a value of its own,
    // TOKEN_NONE. Both ways of choosing drives are accepted: the all-drives word, or -L with a
    // number. The line with two policy words has a valid drive selection, which leaves the second
    // word as the cause of its refusal.
    const Case cases[] = {
        {"none", {word(TOKEN_NONE), word(TOKEN_ALL_LOGICAL_DRIVE)}, true, TOKEN_NONE},
        {"maximum without caching", {word(TOKEN_DONOTCACHE), kL0, num(1)}, true, TOKEN_DONOTCACHE},
        {"two policy words", {word(TOKEN_AUTO), word(TOKEN_MAX), kL0, num(1)}, false, 0},
        {"no policy word", {kL0, num(1)}, false, 0},
        {"no drive selection", {word(TOKEN_DEFAULT)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(TOKEN_LDSETPOWERPOLICY)};
        for (const vxtest::Tok& t : c.words) tokens.add(t);
        tokens.add(word(TOKEN_ALL_ADAPTER));
        std::unique_ptr<Parser> parser(createParser<LdPowerPolicyParser>(TOKEN_LDSETPOWERPOLICY));
        OwnedRecords records(parser->parse(tokens.get()));
        ASSERT_EQ(records.list != nullptr, c.ok);
        if (!c.ok) continue;
        // The all-adapters word gives one record for the whole line, not one per adapter; its
        // adapter number is the 252 checked below.
        ASSERT_EQ(records.list->getCount(), 1);
        std::unique_ptr<ParsedObject> copy(records.list->get(0)->clone());
        auto* r = dynamic_cast<LdPowerPolicyParsedObject*>(copy.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getPolicy(), c.policy);
        EXPECT_EQ(r->getAdapterNumber(), 252);
    }
}

TEST(LdBBMClearParser, DrivesPerAdapter) {
    vxtest::TokenList tokens{word(TOKEN_LDBBMCLR), word(TOKEN_ALL_LOGICAL_DRIVE), word(TOKEN_ADAPTER),
                             num(3)};
    std::unique_ptr<Parser> parser(createParser<LdBBMClearParser>(TOKEN_LDBBMCLR));
    OwnedRecords records(parser->parse(tokens.get()));
    ASSERT_NE(records.list, nullptr);
    ASSERT_EQ(records.list->getCount(), 1);
    std::unique_ptr<ParsedObject> copy(records.list->get(0)->clone());
    auto* r = dynamic_cast<LdBBMClearParsedObject*>(copy.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getAdapterNumber(), 3);
    // The all-drives word is stored as the value kAllLds in the first place, not as a list of
    // drives.
    EXPECT_EQ(r->getLd(0), LdParsedObject::kAllLds);

    // The same line without the all-drives word, on a new parser, must be refused.
    vxtest::TokenList noDrives{word(TOKEN_LDBBMCLR), word(TOKEN_ADAPTER), num(3)};
    std::unique_ptr<Parser> second(createParser<LdBBMClearParser>(TOKEN_LDBBMCLR));
    OwnedRecords none(second->parse(noDrives.get()));
    EXPECT_EQ(none.list, nullptr);
}

}  // namespace
