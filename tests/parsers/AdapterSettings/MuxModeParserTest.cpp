// The connector-mode parser: the mode word, the connectors in the order
// given (all of them as one marker), and connector numbers that do not fit a
// byte, or that would read as the marker, refused rather than cut.
#include "cli/ParserFactory.h"
#include "parsers/AdapterSettings/MuxModeParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::word;

// Lines for setting and getting the connector mode are parsed into a list that the test's
// MuxParsed owns. Its destructor deletes the records first, and the unique_ptr then frees the
// list, which does not delete them itself. connectorsOf() turns a record's connectors into a
// vector, so that their number and order are checked in one comparison.
struct MuxParsed {
    std::unique_ptr<ArrayList<ParsedObject*>> records;
    ~MuxParsed() {
        if (records)
            for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    }
};

// The parser is destroyed on return, so the records have to stand on their own without it.
void parse(uint16_t command, vxtest::TokenList& tokens, MuxParsed& out) {
    std::unique_ptr<Parser> parser(createParser<MuxModeParser>(command));
    out.records.reset(parser->parse(tokens.get()));
}

// Stops at the count, because getConnector() answers with the all-connectors marker beyond it.
std::vector<uint8_t> connectorsOf(MuxModeParsedObject& r) {
    std::vector<uint8_t> out;
    for (uint8_t i = 0; i < r.getConnectorCount(); ++i) out.push_back(r.getConnector(i));
    return out;
}

TEST(MuxModeParser, ConnectorsInTheOrderGivenForEveryAdapter) {
    // Connectors and adapters are both given in falling order, so a parser that sorted either of
    // them would fail.
    vxtest::TokenList tokens{word(TOKEN_MUXSETMODE),
                             word(TOKEN_MUXEXTERNAL),
                             word(TOKEN_MUXNUM),
                             num(3),
                             num(0),
                             word(TOKEN_ADAPTER),
                             num(1),
                             num(0)};
    MuxParsed p;
    parse(TOKEN_MUXSETMODE, tokens, p);
    ASSERT_NE(p.records, nullptr);
    ASSERT_EQ(p.records->getCount(), 2);
    for (uint8_t i = 0; i < 2; ++i) {
        auto* r = dynamic_cast<MuxModeParsedObject*>(p.records->get(i));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getCommandId(), TOKEN_MUXSETMODE);
        EXPECT_EQ(r->getMode(), TOKEN_MUXEXTERNAL);
        EXPECT_EQ(connectorsOf(*r), (std::vector<uint8_t>{3, 0}));
        // Two connectors were given, so index 2 is the first one past the end.
        EXPECT_EQ(r->getConnector(2), MuxModeParser::kAllConnectors) << "past the count";
    }
    EXPECT_EQ(p.records->get(0)->getAdapterNumber(), 1);

    std::unique_ptr<ParsedObject> copy(p.records->get(1)->clone());
    auto* c = dynamic_cast<MuxModeParsedObject*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMode(), TOKEN_MUXEXTERNAL);
    EXPECT_EQ(connectorsOf(*c), (std::vector<uint8_t>{3, 0}));
    EXPECT_EQ(c->getAdapterNumber(), 0);
}

TEST(MuxModeParser, AllConnectorsAndNoMode) {
    vxtest::TokenList tokens{word(TOKEN_MUXGETMODE), word(TOKEN_MUX_ALL), word(TOKEN_ALL_ADAPTER)};
    MuxParsed p;
    parse(TOKEN_MUXGETMODE, tokens, p);
    ASSERT_NE(p.records, nullptr);
    auto* r = dynamic_cast<MuxModeParsedObject*>(p.records->get(0));
    ASSERT_NE(r, nullptr);
    // The line has no mode word, and the mode is then 0.
    EXPECT_EQ(r->getMode(), 0);
    // All connectors count as one entry that holds the marker, not as a list of each connector.
    EXPECT_EQ(connectorsOf(*r), (std::vector<uint8_t>{MuxModeParser::kAllConnectors}));
    EXPECT_EQ(r->getAdapterNumber(), ParsedObject::kAllAdapters);
}

TEST(MuxModeParser, ConnectorNumbersThatDoNotNameOneConnectorAreRefused) {
    // 255 is the marker itself; cut to a byte, 256 would become connector 0 and 0xFFFFFFFF would
    // become 255. Each follows a valid connector 0, so one bad number refuses the whole line.
    for (uint32_t number : {255u, 256u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(number);
        vxtest::TokenList tokens{
            word(TOKEN_MUXGETMODE), word(TOKEN_MUXNUM), num(0), num(number), word(TOKEN_ADAPTER), num(0)};
        MuxParsed p;
        parse(TOKEN_MUXGETMODE, tokens, p);
        EXPECT_EQ(p.records, nullptr);
    }
}

}  // namespace
