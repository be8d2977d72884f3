// The BIOS and automatic-rebuild command lines carry one option word after
// the command word, wherever it stands; a second one fails the parse.
#include <gtest/gtest.h>

#include <memory>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"
#include "parsers/AdapterSettings/AdpBiosParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// A line is built from the given words plus a selection of adapter 0, run through the parser, and
// reduced to the option word of the first record; the test does this for the BIOS and the
// automatic-rebuild parsers. The helper takes ownership of the parser it is passed. Acceptance is
// reported through ok, because 0 is returned both for a refused line and for an accepted one
// without an option word.
template <class Record>
uint16_t optionOf(Parser* parser, std::initializer_list<uint16_t> words, bool* ok) {
    vxtest::TokenList tokens{};
    for (uint16_t w : words) tokens.add(word(w));
    // The selection goes last, so {TOKEN_ADPBIOS, TOKEN_HEADLESSAFEMODE} becomes four tokens: the
    // two words, TOKEN_ADAPTER and 0.
    tokens.add(word(TOKEN_ADAPTER)).add(num(0));
    std::unique_ptr<Parser> owner(parser);
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    *ok = records != nullptr;
    if (records == nullptr) return 0;
    auto* record = dynamic_cast<Record*>(records->get(0));
    const uint16_t option = record != nullptr ? record->getOption() : 0xFFFF;
    // The clone has to report the same option as the record it was made from.
    std::unique_ptr<ParsedObject> copy(record != nullptr ? record->clone() : nullptr);
    EXPECT_EQ(dynamic_cast<Record*>(copy.get())->getOption(), option);
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    return option;
}

TEST(AdpOptionWordParsers, OneOptionWordPerRun) {
    bool ok = false;
    EXPECT_EQ(optionOf<AdpBiosParsedObject>(createParser<AdpBiosParser>(TOKEN_ADPBIOS),
                                            {TOKEN_ADPBIOS, TOKEN_HEADLESSAFEMODE}, &ok),
              TOKEN_HEADLESSAFEMODE);
    EXPECT_TRUE(ok);
    // The returned option is dropped here: for a refused line it is just 0, and only ok matters.
    optionOf<AdpBiosParsedObject>(createParser<AdpBiosParser>(TOKEN_ADPBIOS),
                                  {TOKEN_ADPBIOS, TOKEN_ENABLE, TOKEN_DISABLE}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(optionOf<AdpBiosParsedObject>(createParser<AdpBiosParser>(TOKEN_ADPBIOS), {TOKEN_ADPBIOS}, &ok),
              0);
    EXPECT_TRUE(ok) << "the grammar, not the parser, asks for an option word";

    EXPECT_EQ(optionOf<AdpAutoRbldParsedObject>(createParser<AdpAutoRbldParser>(TOKEN_ADPAUTORBLD),
                                                {TOKEN_ADPAUTORBLD, TOKEN_DISPLAY}, &ok),
              TOKEN_DISPLAY);
    EXPECT_TRUE(ok);
    optionOf<AdpAutoRbldParsedObject>(createParser<AdpAutoRbldParser>(TOKEN_ADPAUTORBLD),
                                      {TOKEN_ADPAUTORBLD, TOKEN_DISABLE, TOKEN_DISABLE}, &ok);
    EXPECT_FALSE(ok) << "the same word twice is a second option";
}

}  // namespace
