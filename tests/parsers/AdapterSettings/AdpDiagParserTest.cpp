// The self-diagnostic parser: the run time after the command word, 20 s
// without one.
#include <gtest/gtest.h>

#include <memory>

#include "cli/ParserFactory.h"
#include "cli/ParserTestSupport.h"
#include "parsers/AdapterSettings/AdpDiagParser.h"

namespace {

using vxtest::num;
using vxtest::TokenList;
using vxtest::word;

// Parses the diagnostic command with and without a run time and checks the seconds and adapter
// number in the single record, then the seconds in its clone. The adapter's number is on every
// line, so the parser must not mistake it for a run time: with none given, the result is 20 and
// not 1.
TEST(AdpDiagParser, SecondsAfterTheCommandWordOrTwenty) {
    struct Case {
        bool given;
        // Unused when no time is given. An explicit 0 must stay 0 and not fall back to 20.
        uint32_t seconds;
        uint32_t expected;
    } const cases[] = {{false, 0, 20}, {true, 0, 0}, {true, 181, 181}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        TokenList line{word(TOKEN_ADPDIAG)};
        if (k.given) line.add(num(k.seconds));
        line.add(word(TOKEN_ADAPTER)).add(num(1));
        std::unique_ptr<Parser> parser(createParser<AdpDiagParser>(TOKEN_ADPDIAG));
        ArrayList<ParsedObject*>* records = parser->parse(line.get());
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->getCount(), 1);
        auto* r = dynamic_cast<AdpDiagParsedObject*>(records->get(0));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getSeconds(), k.expected);
        EXPECT_EQ(r->getAdapterNumber(), 1);
        std::unique_ptr<ParsedObject> copy(r->clone());
        EXPECT_EQ(dynamic_cast<AdpDiagParsedObject*>(copy.get())->getSeconds(), k.expected);
        // Deletes the record and then the list that held it; the clone is freed afterwards, at the
        // end of the pass, so it can't depend on the original.
        delete r;
        delete records;
    }
}

}  // namespace
