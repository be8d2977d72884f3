// The host SSD cache command's line (OY): the request each word makes, the
// device lists cut at colons, the card index that must fit its byte, and
// the one record, always for adapter 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "ctrl/BzUt2Commands.h"
#include "parsers/VirtualDrive/QsxCmdParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Feeds short token lists that begin with the OY word to the parser and compares the outcome with
// a table. Each row supplies the words after OY; parseQsx runs a new parser on them, clones the
// first record, frees the parser's originals and hands back the clone with the record count. The
// test loop then reads the clone through its getters. A null list from the parser means a refused
// line, and such rows end after that check.
struct QsxParsed {
    bool ok = false;
    size_t records = 0;
    std::unique_ptr<QsxCmdParsedObject> record;
};

// The clone is taken before the originals are deleted, and the caller's checks run after that, so
// a clone that merely pointed into its original would be read after it was freed. The parser is
// new for each call, which keeps one row from depending on another.
QsxParsed parseQsx(vxtest::TokenList& tokens) {
    std::unique_ptr<Parser> parser(createParser<QsxCmdParser>(TOKEN_QSX));
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    QsxParsed p;
    p.ok = records != nullptr;
    // A refused line leaves the count at 0 and the record null; everything below needs a list.
    if (records == nullptr) return p;
    p.records = records->getCount();
    if (p.records > 0) {
        // The run loop works on clones: the record the processor sees.
        p.record.reset(dynamic_cast<QsxCmdParsedObject*>(records->get(0)->clone()));
        EXPECT_EQ(records->get(0)->getAdapterNumber(), 0);
    }
    // The list holds plain pointers, so the records are deleted one by one before the list itself.
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    return p;
}

vxtest::Tok names(const char* text) { return word(TOKEN_ALPHANUM_CONSTANT, text); }

TEST(QsxCmdParser, WordsAndTheRequestsTheyMake) {
    struct Case {
        const char* name;
        std::vector<vxtest::Tok> words;  // after OY
        bool ok;
        // Rows for refused lines stop at ok. The defaults from here on fill the rest and are not
        // compared.
        uint8_t type = 0;
        uint8_t subCommand = 0;
        std::vector<std::string> devices = {};
        bool configuredOnly = false;
        bool all = true;
        bool force = false;
        uint8_t cardIndex = 0;
    };
    const uint8_t kCache = kBzUt2TypeController;
    const uint8_t kCard = kBzUt2TypeFlashCard;
    // Empty pieces of a device list are dropped: "sdb::sdc" gives two names, "a:" gives one, and a
    // lone colon gives none on a line that is still accepted. The configured word sets
    // configuredOnly and clears all, the unconfigured word leaves both false, and with neither
    // word all stays true, so it takes both flags to tell the three apart. Index 255 is the
    // largest a byte holds; 300 cut to a byte would be 44.
    const Case cases[] = {
        {"two names",
         {word(TOKEN_ADDVD), names("sdb:sdc")},
         true,
         kCache,
         8,
         {"sdb", "sdc"},
         false,
         true,
         false,
         0},
        {"two colons between them",
         {word(TOKEN_REMVD), names("sdb::sdc")},
         true,
         kCache,
         9,
         {"sdb", "sdc"},
         false,
         true,
         false,
         0},
        {"only a colon", {word(TOKEN_ONLINEVD), names(":")}, true, kCache, 12, {}, false, true, false, 0},
        {"forced add",
         {word(TOKEN_ADDCDEV), names("a:"), word(TOKEN_FORCE)},
         true,
         kCache,
         6,
         {"a"},
         false,
         true,
         true,
         0},
        {"removal", {word(TOKEN_REMCDEV), names(":b")}, true, kCache, 7, {"b"}, false, true, false, 0},
        {"configured cache devices",
         {word(TOKEN_CDEVLIST), word(TOKEN_CONFIGURED)},
         true,
         kCache,
         1,
         {},
         true,
         false,
         false,
         0},
        {"unconfigured virtual drives",
         {word(TOKEN_VDLIST), word(TOKEN_UNCONFIGURED)},
         true,
         kCache,
         2,
         {},
         false,
         false,
         false,
         0},
        {"every cache device", {word(TOKEN_CDEVLIST)}, true, kCache, 1, {}, false, true, false, 0},
        {"configuration", {word(TOKEN_CONFIGINFO)}, true, kCache, 3, {}, false, true, false, 0},
        {"statistics", {word(TOKEN_QSXPERFSTATS)}, true, kCache, 10, {}, false, true, false, 0},
        {"clear", {word(TOKEN_QUICKSTACKOHCLCONFIGURATION)}, true, kCache, 5, {}, false, true, false, 0},
        {"one card",
         {word(TOKEN_ZEPHCARDINFO), word(TOKEN_INDEX), num(255)},
         true,
         kCard,
         0,
         {},
         false,
         false,
         false,
         255},
        {"all cards",
         {word(TOKEN_ZEPHCARDINFO), word(TOKEN_ALL_INDICES)},
         true,
         kCard,
         0,
         {},
         false,
         true,
         false,
         0},
        // An index the record cannot hold would select another card.
        {"index that does not fit", {word(TOKEN_ZEPHCARDINFO), word(TOKEN_INDEX), num(300)}, false},
        {"index without its number", {word(TOKEN_ZEPHCARDINFO), word(TOKEN_INDEX)}, false},
        {"index followed by a word", {word(TOKEN_ZEPHCARDINFO), word(TOKEN_INDEX), word(TOKEN_FORCE)}, false},
        {"device list missing", {word(TOKEN_ADDCDEV)}, false},
        {"device list that is a number", {word(TOKEN_ADDVD), num(3)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList tokens{word(TOKEN_QSX)};
        for (const vxtest::Tok& t : c.words) tokens.add(t);
        QsxParsed p = parseQsx(tokens);
        // A mismatch ends the whole test, not just the row, because the checks below read the
        // record.
        ASSERT_EQ(p.ok, c.ok);
        if (!c.ok) continue;
        ASSERT_EQ(p.records, 1u);
        // Also catches a clone of another type, for which the dynamic_cast in parseQsx gives null.
        ASSERT_NE(p.record, nullptr);
        const QsxCmdParsedObject& r = *p.record;
        EXPECT_EQ(r.getCommandId(), TOKEN_QSX);
        EXPECT_EQ(r.getType(), c.type);
        // Card rows carry 0 here just to fill the table, so the subcommand is compared for cache
        // requests alone.
        if (c.type == kCache) {
            EXPECT_EQ(r.getSubCommand(), c.subCommand);
        }
        EXPECT_EQ(r.isCardInfo(), c.type == kCard);
        // The vectors compare in order, so the names must come out as they stood on the line.
        EXPECT_EQ(r.getDeviceNames(), c.devices);
        EXPECT_EQ(r.isConfiguredOnly(), c.configuredOnly);
        EXPECT_EQ(r.isAllDevices(), c.all);
        EXPECT_EQ(r.isForce(), c.force);
        EXPECT_EQ(r.getCardIndex(), c.cardIndex);
    }
}

}  // namespace
