/*
 * Runs hand-built token lists through small parsers derived from LdObjectsParser and checks the
 * shared parsing rules: adapter and drive selection, leftover tokens, command words and handler
 * registration. A parse walks the tokens, letting the handler registered for each code take its
 * words and mark them used, then builds one record per selected adapter. A bad number ends the
 * parse with a null list, while an unused token is only reported on the console and the records
 * are still built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Parser.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::TokenList;
using vxtest::word;

constexpr uint16_t kCommand = 27;

// A command on virtual drives with the usual parse: walk, then one record
// per selected adapter.
class ProbeParser : public LdObjectsParser {
public:
    ProbeParser() : LdObjectsParser(kCommand) {}
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override {
        checkTokens(syntaxTemplate, tokens);
        // A failed walk returns before any record is built, so a caller gets either a null list or
        // a full one, even when good numbers came before the bad one.
        if (processTokens(tokens) != 0) return nullptr;
        // Every record is given the same drive list, because the drives chosen on the line apply
        // to each selected adapter.
        return buildRecords([this](uint8_t adapter) -> ParsedObject* {
            return new LdParsedObject(commandId, &ldNumbers, adapter);
        });
    }
    using Parser::handlerCount;
};

// Owns what parse() returns: the records and the list holding them. A null list is allowed, since
// that is how a parse fails. The tests declare it after the parser, so the records go before the
// parser whose drive list they were given.
struct Records {
    ArrayList<ParsedObject*>* list;
    explicit Records(ArrayList<ParsedObject*>* l) : list(l) {}
    ~Records() {
        if (!list) return;
        for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
        delete list;
    }
};

class ParserBaseTest : public vxtest::TempDirTest {};

struct AdapterCase {
    const char* name;
    std::vector<uint32_t> numbers;  // after -a
    bool ok;
    std::vector<uint8_t> adapters;
};

TEST_F(ParserBaseTest, AdapterSelection) {
    // Adapter numbers run up to 250. The range must be checked before the number is narrowed to a
    // byte, or 256 would select adapter 0. A repeated number keeps its first place, so 0 1 1 2
    // becomes 0 1 2, and the order is not sorted.
    const AdapterCase cases[] = {
        {"duplicate dropped", {0, 0}, true, {0}},
        {"order kept", {3, 1}, true, {3, 1}},
        {"duplicates among several", {0, 1, 1, 2}, true, {0, 1, 2}},
        {"highest adapter", {250}, true, {250}},
        {"above highest", {251}, false, {}},
        {"far above", {256}, false, {}},
        {"bad after good", {1, 251}, false, {}},
    };
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(kCommand), word(TOKEN_ADAPTER, "a")};
        for (uint32_t n : c.numbers) tokens.add(num(n));
        vxtest::ConsoleCapture console;
        ProbeParser parser;
        Records records(parser.parse(tokens.get()));
        if (c.ok) {
            ASSERT_NE(nullptr, records.list);
            EXPECT_EQ(c.adapters, vxtest::toVector<unsigned char>(parser.getAdapterNumbers()));
            // The counts must agree before the loop, which reads both lists with one index.
            ASSERT_EQ(c.adapters.size(), records.list->getCount());
            for (uint8_t i = 0; i < records.list->getCount(); ++i)
                EXPECT_EQ(c.adapters[i], records.list->get(i)->getAdapterNumber());
            EXPECT_EQ("", console.text());
        } else {
            EXPECT_EQ(nullptr, records.list);
            EXPECT_EQ("Invalid Adapter number.\n", console.text());
        }
    }
}

// All adapters stays one marker value, which lies above the highest adapter number, and gives a
// single record. The parser does not expand it into one record per adapter.
TEST_F(ParserBaseTest, AllAdaptersIsTheSingleValue252) {
    TokenList tokens{word(kCommand), word(TOKEN_ALL_ADAPTER, "aALL")};
    ProbeParser parser;
    Records records(parser.parse(tokens.get()));
    ASSERT_NE(nullptr, records.list);
    ASSERT_EQ(1, records.list->getCount());
    EXPECT_EQ(252, records.list->get(0)->getAdapterNumber());
    EXPECT_TRUE(tokens.used(0));
    EXPECT_TRUE(tokens.used(1));
}

struct LdCase {
    const char* name;
    std::vector<uint32_t> numbers;  // after -L; empty means -LALL
    bool ok;
    std::vector<uint8_t> lds;
};

TEST_F(ParserBaseTest, VirtualDriveSelection) {
    // Unlike adapters, repeated drives are kept. 64 stands for all drives, so it is refused when
    // typed as a number. Cut to a byte, 300 would become 300 - 256 = 44 and 320 would become 64,
    // so both must fail before narrowing.
    const LdCase cases[] = {
        {"duplicates kept", {0, 0, 5}, true, {0, 0, 5}},
        {"highest drive", {63}, true, {63}},
        {"all-drives value is no drive number", {64}, false, {}},
        {"would alias drive 44", {300}, false, {}},
        {"would alias all drives", {320}, false, {}},
        {"bad after good", {1, 2, 300}, false, {}},
        {"all drives", {}, true, {64}},
    };
    for (const LdCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(kCommand), word(TOKEN_ADAPTER), num(0)};
        // An empty number list selects the all-drives word here; it does not test a missing
        // number.
        if (c.numbers.empty()) tokens.add(word(TOKEN_ALL_LOGICAL_DRIVE, "LALL"));
        else tokens.add(word(TOKEN_LOGICAL_DRIVE, "L"));
        for (uint32_t n : c.numbers) tokens.add(num(n));
        ProbeParser parser;
        Records records(parser.parse(tokens.get()));
        if (!c.ok) {
            EXPECT_EQ(nullptr, records.list);
            continue;
        }
        ASSERT_NE(nullptr, records.list);
        // The list holds base pointers, and the drives are read through the derived record type. A
        // null result means that the parser built some other kind of record.
        auto* record = dynamic_cast<LdParsedObject*>(records.list->get(0));
        ASSERT_NE(nullptr, record);
        std::vector<uint8_t> lds;
        for (uint8_t i = 0; i < record->getLdCount(); ++i) lds.push_back(record->getLd(i));
        EXPECT_EQ(c.lds, lds);
    }
}

TEST_F(ParserBaseTest, UnconsumedTokensAreReportedAndTheParseGoesOn) {
    // APPEND is a global option nobody consumes; this command takes no -f.
    TokenList tokens{word(kCommand),
                     word(TOKEN_ADAPTER),
                     num(0),
                     word(TOKEN_APPENDLOGFILE, "Append"),
                     word(TOKEN_ALL_LOGICAL_DRIVE, "LALL"),
                     word(TOKEN_FILE, "f")};
    vxtest::ConsoleCapture console;
    ProbeParser parser;
    Records records(parser.parse(tokens.get()));
    ASSERT_NE(nullptr, records.list);
    EXPECT_EQ(
        "Unexpected parameter Append given in the command line.\n"
        "Unexpected parameter f given in the command line.\n",
        console.text());
    // Reporting a token does not mark it used.
    EXPECT_FALSE(tokens.used(3));
}

TEST_F(ParserBaseTest, UnconsumedNumberIsReportedAsANumber) {
    // -L consumes every number after it, so a stray number must stand first.
    TokenList tokens{word(kCommand), num(5), word(TOKEN_ADAPTER), num(0)};
    vxtest::ConsoleCapture console;
    ProbeParser parser;
    Records records(parser.parse(tokens.get()));
    ASSERT_NE(nullptr, records.list);
    EXPECT_EQ("Unexpected parameter 5 given in the command line.\n", console.text());
}

TEST_F(ParserBaseTest, UnconsumedSecretsAreMaskedOnTheConsoleAndInEveryLog) {
    // The digits at the end of this value are also the number given below, so one search for them
    // covers both values.
    const char* const key = "Vx-Key_4711!";
    // The option words are printed as typed and only the value after each is masked, whether it is
    // a text or a number token.
    TokenList tokens{word(kCommand),
                     word(TOKEN_ADAPTER),
                     num(0),
                     word(TOKEN_SECURITYKEY, "SecurityKey"),
                     word(TOKEN_ALPHANUM_CONSTANT, key),
                     word(TOKEN_PASSPHRASE, "Passphrase"),
                     num(4711)};
    vxtest::ConsoleCapture console;
    ProbeParser parser;
    Records records(parser.parse(tokens.get()));
    ASSERT_NE(nullptr, records.list);
    EXPECT_EQ(
        "Unexpected parameter SecurityKey given in the command line.\n"
        "Unexpected parameter ******** given in the command line.\n"
        "Unexpected parameter Passphrase given in the command line.\n"
        "Unexpected parameter ******** given in the command line.\n",
        console.text());
    // The console-copy log got the same texts; no file written here holds a secret.
    int files = 0;
    // Looks at every entry directly in the test's directory, not just the console-copy log, so a
    // value leaking into another log there is found too.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
        const std::string content = vxtest::readFile(entry.path().string());
        EXPECT_EQ(std::string::npos, content.find(key)) << entry.path();
        EXPECT_EQ(std::string::npos, content.find("4711")) << entry.path();
    }
    // Without a file the loop above would pass having checked nothing.
    EXPECT_GE(files, 1);
}

// Registers its own adapter handler after the base constructors have registered theirs, which is
// what makes it the later one.
class OwnAdapterParser : public ProbeParser {
public:
    OwnAdapterParser() {
        addHandler(TOKEN_ADAPTER, makeCBFunctor2wRet(this, &OwnAdapterParser::takeAdapter));
    }
    uint32_t takeAdapter(ArrayList<Token*>* tokens, unsigned char index) {
        // Marks only the option word. The numbers behind it stay unused, which lets a test see
        // that the base handler did not run.
        tokens->get(index)->setUsed(1);
        ++calls;
        return 0;
    }
    int calls = 0;
};

// A parser of two command words; the second one is added after the base's.
class TwoWordParser : public ProbeParser {
public:
    static constexpr uint16_t kSecondWord = 28;
    TwoWordParser() { addCommandWord(kSecondWord); }
};

TEST_F(ParserBaseTest, EveryAddedCommandWordIsTakenAndNoOtherWord) {
    struct Case {
        const char* name;
        uint16_t first;
        bool ok;
        const char* console;
    };
    // A foreign command word does not fail the parse. It is left unused and reported, and the
    // adapter after it still gives a record.
    const Case cases[] = {
        {"the parser's own word", kCommand, true, ""},
        {"an added word", TwoWordParser::kSecondWord, true, ""},
        {"a word of another command", 29, true, "Unexpected parameter w given in the command line.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(c.first), word(TOKEN_ADAPTER), num(0)};
        vxtest::ConsoleCapture console;
        TwoWordParser parser;
        Records records(parser.parse(tokens.get()));
        EXPECT_EQ(c.ok, records.list != nullptr);
        EXPECT_EQ(c.first != 29, tokens.used(0));
        EXPECT_EQ(c.console, console.text());
    }
    // Called for a token that is no command word of it, the handler refuses
    // it and leaves it unused.
    TokenList other{word(29)};
    TwoWordParser parser;
    EXPECT_EQ(kFailed, parser.handleCommandWord(other.get(), 0));
    EXPECT_FALSE(other.used(0));
    // Index 1 is past the end of the one-token list, so the handler has to check the index before
    // it reads the token.
    EXPECT_EQ(kFailed, parser.handleCommandWord(other.get(), 1));
}

TEST_F(ParserBaseTest, LaterHandlerForACodeReplacesTheBaseOne) {
    // 251 is just above the highest adapter, so the base handler would fail with its own message.
    // Getting the unexpected-parameter text instead shows that it was replaced.
    TokenList tokens{word(kCommand), word(TOKEN_ADAPTER), num(251)};
    vxtest::ConsoleCapture console;
    OwnAdapterParser parser;
    Records records(parser.parse(tokens.get()));
    EXPECT_EQ(1, parser.calls);
    EXPECT_EQ(0, parser.getAdapterNumbers()->getCount());
    // The number was not taken by the replaced handler, so it is unexpected.
    EXPECT_EQ("Unexpected parameter 251 given in the command line.\n", console.text());
}

// A registration takes a new slot even when its code is already present: the replaced adapter
// handler still counts, which gives 3 + 2 + 1 = 6. That leaves 34 free slots, and the loop fills
// them all with the same code.
TEST_F(ParserBaseTest, HandlerTableHoldsFortyRegistrations) {
    OwnAdapterParser parser;  // three base, two virtual-drive and one own handler
    EXPECT_EQ(6, parser.handlerCount);
    const TokenHandler handler = makeCBFunctor2wRet(&parser, &OwnAdapterParser::takeAdapter);
    for (int i = parser.handlerCount; i < Parser::kMaxHandlers; ++i)
        EXPECT_TRUE(parser.addHandler(900, handler));
    EXPECT_FALSE(parser.addHandler(901, handler));
    EXPECT_TRUE(parser.findHandler(900) == handler);
    // A refused registration must leave nothing behind for the lookup to find.
    EXPECT_FALSE(parser.findHandler(901) == handler);
}

TEST(ParserNumberListTest, ContainsNumberLooksOnlyWithinTheRange) {
    ArrayList<unsigned char> list(0);
    // An empty list contains nothing, even though the range given starts at index 0.
    EXPECT_FALSE(containsNumber(&list, 0, 0, 255));
    for (unsigned char v : {4, 7, 9}) list.add(v);
    EXPECT_TRUE(containsNumber(&list, 9, 0, 255));
    // The last two arguments are list positions, not values. 9 stands at position 2, outside 0 to
    // 1. A range reaching past the end is cut to the list, and one whose start lies behind its end
    // matches nothing.
    EXPECT_FALSE(containsNumber(&list, 9, 0, 1));
    EXPECT_FALSE(containsNumber(&list, 4, 1, 2));
    EXPECT_FALSE(containsNumber(&list, 7, 2, 1));
    // With true, a value already in the list is dropped; with false it is appended again, which
    // leaves 7 in the list twice.
    addUniqueNumber(&list, 7, true);
    addUniqueNumber(&list, 7, false);
    EXPECT_EQ((std::vector<unsigned char>{4, 7, 9, 7}), vxtest::toVector<unsigned char>(&list));
}

}  // namespace
