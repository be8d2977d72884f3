/*
 * Walks token lists through the configuration parser and reads the fields its option handlers fill
 * in: policies, numbers, sizes, drive arrays and the separate drive list. No records are built;
 * walk() returns 0 or 0xFFFFFFFF and the fields show what was stored. Handlers run in token order,
 * so a later option overwrites an earlier one, while sizes and bracket lists add up. The hot-spare
 * option changes where the next bracket list goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/CfgParser.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::TokenList;
using vxtest::word;

constexpr uint16_t kCommand = 49;

// A configuration command with a hot-spare option that sends the next bracket
// list to the drive list, as the add-configuration parsers do.
class ProbeCfgParser : public CfgParser {
public:
    ProbeCfgParser() : CfgParser(kCommand) {
        // The cast makes the object pointer match the class of the method pointer, since the
        // handler belongs to the base parser.
        addHandler(TOKEN_HOTSPARE,
                   makeCBFunctor2wRet(static_cast<CfgParser*>(this), &CfgParser::handleDriveListOption));
    }
    // The tests read the fields after walk(), so there is nothing to return here.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>*) override { return nullptr; }
    uint32_t walk(TokenList& tokens) { return processTokens(tokens.get()); }

    using CfgParser::afterLd;
    using CfgParser::arrays;
    using CfgParser::badBbuPolicy;
    using CfgParser::cacheFlag;
    using CfgParser::drives;
    using CfgParser::encryptionType;
    using CfgParser::ioPolicy;
    using CfgParser::powerSavePolicy;
    using CfgParser::raidLevel;
    using CfgParser::readPolicy;
    using CfgParser::sizes;
    using CfgParser::stripSizeKb;
    using CfgParser::writePolicy;
};

using Drives = std::vector<std::pair<unsigned, unsigned>>;

Drives drivesOf(ArrayList<PdIdListObject*>* list) {
    Drives out;
    for (uint8_t i = 0; i < list->getCount(); ++i)
        out.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
    return out;
}

// The list holds pointers to the sizes, so the values are copied out to be compared by content.
std::vector<unsigned long long> sizesOf(ProbeCfgParser& p) {
    std::vector<unsigned long long> out;
    for (uint8_t i = 0; i < p.sizes.getCount(); ++i) out.push_back(*p.sizes.get(i));
    return out;
}

class ParserCfgTest : public vxtest::TempDirTest {};

TEST_F(ParserCfgTest, DefaultsWhenNoOptionIsGiven) {
    TokenList tokens{word(kCommand), word(TOKEN_ADAPTER), num(0)};
    ProbeCfgParser p;
    ASSERT_EQ(0u, p.walk(tokens));
    // A field left at its default tells later code that the option was not given. The strip size
    // needs 0xFFFF because it is 16 bits wide and 255 would fit as a value.
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255, 255, 0xFFFF, 255, 0, 25, 0}),
              (std::vector<int>{p.raidLevel, p.readPolicy, p.writePolicy, p.ioPolicy, p.badBbuPolicy,
                                p.stripSizeKb, p.afterLd, p.encryptionType, p.powerSavePolicy, p.cacheFlag}));
    EXPECT_EQ(0, p.sizes.getCount());
    EXPECT_EQ(0, p.drives.getCount());
    // The array list does not exist until the first bracket list arrives, so it must be checked
    // for null before use. An empty list there would mean something else.
    EXPECT_EQ(nullptr, p.arrays);
}

TEST_F(ParserCfgTest, WordOptionsStoreTheirValuesAndTheLastOneWins) {
    TokenList tokens{word(kCommand),         word(TOKEN_WB),   word(TOKEN_WT),           word(TOKEN_RAN),
                     word(TOKEN_RA),         word(TOKEN_DIO),  word(TOKEN_CACHE_BADBBU), word(TOKEN_SECURE),
                     word(TOKEN_DONOTCACHE), word(TOKEN_CACHE)};
    ProbeCfgParser p;
    ASSERT_EQ(0u, p.walk(tokens));
    // The write and read words come in contradicting pairs, and the second of each pair decides.
    EXPECT_EQ(1, p.writePolicy);
    EXPECT_EQ(0, p.readPolicy);
    EXPECT_EQ(1, p.ioPolicy);
    EXPECT_EQ(1, p.badBbuPolicy);
    EXPECT_EQ(3, p.encryptionType);
    EXPECT_EQ(6, p.powerSavePolicy);
    EXPECT_EQ(1, p.cacheFlag);
    // An overridden word must be marked used as well, or it would be reported as unexpected.
    for (uint8_t i = 0; i < tokens.get()->getCount(); ++i) EXPECT_TRUE(tokens.used(i)) << int(i);

    const std::pair<uint16_t, int> power[] = {
        {TOKEN_DEFAULT, 0}, {TOKEN_AUTO, 1}, {TOKEN_MAX, 2}, {TOKEN_NONE, 254}};
    for (auto [code, value] : power) {
        TokenList one{word(kCommand), word(code)};
        // A fresh parser for each word keeps the value of the previous one from hiding a word that
        // stores nothing.
        ProbeCfgParser q;
        ASSERT_EQ(0u, q.walk(one));
        EXPECT_EQ(value, q.powerSavePolicy);
    }
}

struct NumberCase {
    const char* name;
    uint16_t option;
    std::vector<Tok> after;
    bool ok;
    int stored;
};

TEST_F(ParserCfgTest, NumberOptions) {
    // The number must be checked against the width of its field before it is stored. Narrowed, a
    // raid level of 300 would become 44, a strip size of 65600 would become 64 and an after drive
    // of 259 would become 3, the last two being values accepted in other rows.
    const NumberCase cases[] = {
        {"raid level", TOKEN_RAID, {num(5)}, true, 5},
        {"raid level too wide", TOKEN_RAID, {num(300)}, false, 0},
        {"raid level missing", TOKEN_RAID, {}, false, 0},
        {"raid level not a number", TOKEN_RAID, {word(TOKEN_WB)}, false, 0},
        {"strip size", TOKEN_STRPSZ, {num(64)}, true, 64},
        {"strip size widest", TOKEN_STRPSZ, {num(65535)}, true, 65535},
        {"strip size too wide", TOKEN_STRPSZ, {num(65536 + 64)}, false, 0},
        {"after drive", TOKEN_AFTERLD, {num(3)}, true, 3},
        {"after drive too wide", TOKEN_AFTERLD, {num(259)}, false, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(kCommand), word(c.option)};
        for (const Tok& t : c.after) tokens.add(t);
        ProbeCfgParser p;
        const uint32_t result = p.walk(tokens);
        if (!c.ok) {
            // A failed walk says nothing about the field, so the stored value is compared only on
            // success.
            EXPECT_EQ(0xFFFFFFFFu, result);
            continue;
        }
        ASSERT_EQ(0u, result);
        const int stored = c.option == TOKEN_RAID     ? p.raidLevel
                           : c.option == TOKEN_STRPSZ ? p.stripSizeKb
                                                      : p.afterLd;
        EXPECT_EQ(c.stored, stored);
    }
}

struct SizeCase {
    const char* name;
    std::vector<Tok> tokens;  // after the command word
    bool ok;
    std::vector<unsigned long long> blocks;
    uint16_t leftCode;  // a token after the size that must be left unused (0: none)
};

TEST_F(ParserCfgTest, Sizes) {
    // Sizes are kept in blocks of 512 bytes: a megabyte is 2^20 / 2^9 = 2^11 blocks.
    const unsigned long long MB = 1ull << 11, GB = 1ull << 21, TB = 1ull << 31;
    // The handler looks at the token behind the number for a unit. Any other word means megabytes,
    // but with no token there at all the walk fails. A unit word in front of a number acts as the
    // size option itself, and 1.5 terabytes is 2^31 + 2^30 blocks.
    const SizeCase cases[] = {
        {"gigabytes", {word(TOKEN_SIZE), num(100), word(TOKEN_SZ_GB)}, true, {100 * GB}, 0},
        {"unit word read as size", {word(TOKEN_SZ_GB), num(7), word(TOKEN_SZ_MB)}, true, {7 * MB}, 0},
        {"megabytes by default", {word(TOKEN_SIZE), num(100), word(TOKEN_WB)}, true, {100 * MB}, TOKEN_WB},
        {"fraction of terabytes",
         {word(TOKEN_SIZE), word(TOKEN_DEC_NUMBER, "1.5"), word(TOKEN_SZ_TB)},
         true,
         {TB + TB / 2},
         0},
        {"two sizes",
         {word(TOKEN_SIZE), num(1), word(TOKEN_SZ_GB), word(TOKEN_SIZE), num(2), word(TOKEN_SZ_MB)},
         true,
         {GB, 2 * MB},
         0},
        {"size ends the line", {word(TOKEN_SIZE), num(100)}, false, {}, 0},
        {"no number", {word(TOKEN_SIZE), word(TOKEN_SZ_GB)}, false, {}, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenList tokens{word(kCommand)};
        for (const Tok& t : c.tokens) tokens.add(t);
        ProbeCfgParser p;
        const uint32_t result = p.walk(tokens);
        if (!c.ok) {
            EXPECT_EQ(0xFFFFFFFFu, result);
            continue;
        }
        ASSERT_EQ(0u, result);
        EXPECT_EQ(c.blocks, sizesOf(p));
    }
    // The word after a size without unit is handled by its own handler.
    TokenList tokens{word(kCommand), word(TOKEN_SIZE), num(100), word(TOKEN_WT)};
    ProbeCfgParser p;
    ASSERT_EQ(0u, p.walk(tokens));
    EXPECT_EQ(1, p.writePolicy);
}

TEST_F(ParserCfgTest, BracketListsBecomeArraysOrDrives) {
    // A question mark as enclosure is stored as 0xCCCC and a missing one as 0xFFFF, so the two
    // stay distinct. A blank after the comma is accepted. The hot-spare word redirects only the
    // next list, so the empty list after it becomes the third array.
    TokenList tokens{word(kCommand),
                     word(TOKEN_CHANNEL_TARGET_LIST, "32:1,32:2"),
                     word(TOKEN_CHANNEL_TARGET_LIST, "?:3, :4"),
                     word(TOKEN_HOTSPARE),
                     word(TOKEN_CHANNEL_TARGET_LIST, "32:9"),
                     word(TOKEN_CHANNEL_TARGET_LIST, "")};
    ProbeCfgParser p;
    ASSERT_EQ(0u, p.walk(tokens));
    ASSERT_NE(nullptr, p.arrays);
    ASSERT_EQ(3, p.arrays->getCount());
    EXPECT_EQ((Drives{{32, 1}, {32, 2}}), drivesOf(p.arrays->get(0)));
    EXPECT_EQ((Drives{{0xCCCC, 3}, {0xFFFF, 4}}), drivesOf(p.arrays->get(1)));
    EXPECT_EQ(Drives{}, drivesOf(p.arrays->get(2)));  // an empty list is an empty array
    EXPECT_EQ((Drives{{32, 9}}), drivesOf(&p.drives));
    EXPECT_TRUE(tokens.used(3));
}

TEST_F(ParserCfgTest, MalformedBracketListFailsAndKeepsNothingOfIt) {
    // In order: an entry without a colon, an enclosure beyond 16 bits, a slot beyond a byte, and
    // blanks around the colon.
    const char* bad[] = {"32:1,7", "70000:1", "32:300", "32 : 1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TokenList tokens{word(kCommand), word(TOKEN_CHANNEL_TARGET_LIST, "32:1"),
                         word(TOKEN_CHANNEL_TARGET_LIST, text)};
        ProbeCfgParser p;
        EXPECT_EQ(0xFFFFFFFFu, p.walk(tokens));
        ASSERT_NE(nullptr, p.arrays);
        // Only the good list in front remains. The first bad text begins with a valid drive, so a
        // list must be read to its end before it is added.
        EXPECT_EQ(1, p.arrays->getCount());
    }
}

}  // namespace
