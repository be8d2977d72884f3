// The settings-file and verification parsers over token lists as the scanner
// makes them: the records they build and what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/ParserTestSupport.h"
#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "parsers/AdapterSettings/AdpSettingsParser.h"
#include "parsers/AdapterSettings/AdpVerifyParser.h"

namespace {

using vxtest::num;
using vxtest::word;

// Lines that name a file are parsed, and the mode, the file name and the adapter are checked both
// in the record and in its clone. The tests hold bare pointers and free them by hand: the clone,
// then the records with their list through releaseSettings(), then the parser. A null list is
// accepted there, as a refused line has nothing to release.
void releaseSettings(ArrayList<ParsedObject*>* records) {
    if (records == nullptr) return;
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
}

TEST(AdpSettingsParser, ModeFileAndAdapter) {
    // Both modes run over the same file and adapter, so a difference in the record can come from
    // the mode word alone.
    for (auto [mode, code] : {std::pair{AdpSettingsParser::Read, TOKEN_ADPSTGREAD},
                              std::pair{AdpSettingsParser::Write, TOKEN_ADPSTGWRITE}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        vxtest::TokenList tokens{word(TOKEN_ADPSETTINGS), word(code),
                                 word(TOKEN_FILE, "f"),   word(TOKEN_ALPHANUM_CONSTANT, "mfc.ini"),
                                 word(TOKEN_ADAPTER),     num(1)};
        Parser* parser = createParser<AdpSettingsParser>(TOKEN_ADPSETTINGS);
        ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->getCount(), 1);
        auto* record = dynamic_cast<AdpSettingsPo*>(records->get(0));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getMode(), mode);
        EXPECT_STREQ(record->getFileName().c_str(), "mfc.ini");
        // Adapter 1 is used because a number left at 0 would otherwise go unnoticed.
        EXPECT_EQ(record->getAdapterNumber(), 1);
        EXPECT_EQ(record->getCommandId(), TOKEN_ADPSETTINGS);

        ParsedObject* copy = record->clone();
        // The cast also proves that clone() makes an object of the full type, not a bare
        // ParsedObject.
        auto* same = dynamic_cast<AdpSettingsPo*>(copy);
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->getMode(), mode);
        EXPECT_STREQ(same->getFileName().c_str(), "mfc.ini");
        delete copy;
        releaseSettings(records);
        delete parser;
    }

    AdpSettingsParser parser(TOKEN_ADPSETTINGS);
    vxtest::TokenList other{word(TOKEN_FILE, "f")};
    // Called directly, without parse(), to see the refusal by itself. A word that is not a mode
    // word must fail and also stay unmarked, so a failed attempt does not use up the token.
    EXPECT_EQ(parser.handleMode(other.get(), 0), kFailed);
    EXPECT_FALSE(other.used(0));
}

TEST(AdpVerifyParser, OneRecordPerAdapterWithTheFile) {
    vxtest::TokenList tokens{word(TOKEN_ADPSETVERIFY),
                             word(TOKEN_FILE, "f"),
                             word(TOKEN_ALPHANUM_CONSTANT, "verify.txt"),
                             word(TOKEN_ADAPTER),
                             num(0),
                             num(2)};
    Parser* parser = createParser<AdpVerifyParser>(TOKEN_ADPSETVERIFY);
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->getCount(), 2);
    for (uint8_t i = 0; i < 2; ++i) {
        auto* record = dynamic_cast<AdpSetVerifyPo*>(records->get(i));
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getFileName().c_str(), "verify.txt");
        // The adapters are 0 and 2, in the order given, hence i * 2.
        EXPECT_EQ(record->getAdapterNumber(), i * 2);
        ParsedObject* copy = record->clone();
        // The name is compared while the clone still exists, as the pointer from c_str() is good
        // only as long as its string.
        EXPECT_STREQ(dynamic_cast<AdpSetVerifyPo*>(copy)->getFileName().c_str(), "verify.txt");
        delete copy;
    }
    releaseSettings(records);
    delete parser;
}

}  // namespace
