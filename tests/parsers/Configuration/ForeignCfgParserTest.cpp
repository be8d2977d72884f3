// The foreign-configuration command lines: the action, the index after it
// (low eight bits of the number), the key and its kind, per adapter; and
// the lines the parser refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/Configuration/ForeignCfgParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;

// Each accepted line gives a record for adapter 0 and one for adapter 2, and the action, index and
// key must be the same in both and in their clones.
TEST(ForeignCfgParser, ActionIndexAndKey) {
    // In the refused rows the fields after ok are fillers, since the loop goes on before it reads
    // them.
    struct Case {
        const char* name;
        std::vector<Tok> options;  // between the command word and -a0,2
        bool ok;
        uint16_t action;
        uint8_t index;
        const char* key;
        uint8_t keyType;
    };
    // An action without a number gets index 255. A number is cut to its low byte, so 256 becomes
    // 0; this differs from the virtual-drive numbers, which are refused when they do not fit. The
    // key type is 2 after the security-key word, 1 after the pass-phrase word and 0 without a key,
    // when the text is empty.
    const Case cases[] = {
        {"scan", {word(TOKEN_SCAN)}, true, TOKEN_SCAN, 255, "", 0},
        {"display one", {word(TOKEN_DISPLAY), num(1)}, true, TOKEN_DISPLAY, 1, "", 0},
        {"import all", {word(TOKEN_IMPORT)}, true, TOKEN_IMPORT, 255, "", 0},
        {"an index keeps its low byte", {word(TOKEN_CLEAR), num(256)}, true, TOKEN_CLEAR, 0, "", 0},
        {"security key",
         {word(TOKEN_PREVIEW), num(2), word(TOKEN_SECURITYKEY), word(TOKEN_ALPHANUM_CONSTANT, "K#1 x")},
         true,
         TOKEN_PREVIEW,
         2,
         "K#1 x",
         2},
        {"pass phrase",
         {word(TOKEN_SCAN), word(TOKEN_PASSPHRASE), word(TOKEN_ALPHANUM_CONSTANT, "phrase")},
         true,
         TOKEN_SCAN,
         255,
         "phrase",
         1},
        {"a key word without its text", {word(TOKEN_SCAN), word(TOKEN_SECURITYKEY)}, false, 0, 0, "", 0},
        {"a key that is no free text",
         {word(TOKEN_SCAN), word(TOKEN_SECURITYKEY), num(5)},
         false,
         0,
         0,
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TokenList line{word(TOKEN_ADPFRNCFG)};
        for (const Tok& t : c.options) line.add(t);
        line.add(word(TOKEN_ADAPTER)).add(num(0)).add(num(2));
        std::unique_ptr<Parser> parser(createParser<ForeignCfgParser>(TOKEN_ADPFRNCFG));
        ArrayList<ParsedObject*>* records = parser->parse(line.get());
        ASSERT_EQ(records != nullptr, c.ok);
        if (records == nullptr) continue;
        ASSERT_EQ(records->getCount(), 2);
        for (uint8_t i = 0; i < records->getCount(); ++i) {
            // Takes the record out of the test's hands, so it is freed at the end of this pass
            // along with its clone.
            std::unique_ptr<ParsedObject> owned(records->get(i));
            std::unique_ptr<ParsedObject> copy(owned->clone());
            for (ParsedObject* p : {owned.get(), copy.get()}) {
                auto* r = dynamic_cast<ForeignCfgParsedObject*>(p);
                ASSERT_NE(r, nullptr);
                // Index 0 gives adapter 0 and index 1 gives adapter 2, the numbers on the line.
                EXPECT_EQ(r->getAdapterNumber(), i * 2);
                EXPECT_EQ(r->getAction(), c.action);
                EXPECT_EQ(r->getConfigIndex(), c.index);
                EXPECT_STREQ(r->getSecurityKey().c_str(), c.key);
                EXPECT_EQ(r->getKeyType(), c.keyType);
            }
        }
        // Frees the list alone. Its records are already gone by now, so the pointers left in it
        // must not be followed.
        delete records;
    }
}

// The adapter option has to follow an action that takes an index.
TEST(ForeignCfgParser, AnActionThatEndsTheLineFails) {
    // The adapter option is present but stands before the action, so what fails is the position of
    // the import word at the end and not a missing adapter. In the table above the same word
    // passes with the adapter option behind it.
    vxtest::TokenList line{word(TOKEN_ADPFRNCFG), word(TOKEN_ADAPTER), num(0), word(TOKEN_IMPORT)};
    std::unique_ptr<Parser> parser(createParser<ForeignCfgParser>(TOKEN_ADPFRNCFG));
    EXPECT_EQ(parser->parse(line.get()), nullptr);
}

}  // namespace
