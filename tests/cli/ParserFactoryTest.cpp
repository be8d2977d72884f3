/*
 * Checks how the factory maps command codes to the functions that create parsers, and that the
 * program's registration table agrees with what the factory creates. The tests share one factory
 * through getInstance(), and none of them removes a registration, so a stub put into a slot is
 * still there for later tests in the same process. The stubs therefore go under codes that
 * TableHoldsEveryParserClassOnce checks to be unclaimed. The table tests compare the rows with the
 * factory's parsers and with the class definitions scanned from the source tree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/ParserFactory.h"
#include "app/ParserRegistrations.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserSourceScan.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

class StubParser : public Parser {
public:
    explicit StubParser(uint16_t code) : Parser(code) {}
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>*) override { return nullptr; }
    static Parser* create(unsigned short code) { return new StubParser(code); }
    // Ignores the code it is given and passes on 1000, so getCommandId() tells which of the two
    // creators filled a slot.
    static Parser* createOther(unsigned short) { return new StubParser(1000); }
};

class ParserFactoryTest : public vxtest::TempDirTest {};

// Codes no parser class of the program claims.
constexpr uint16_t kFreeCode = 17;
constexpr uint16_t kOtherFreeCode = 19;
constexpr uint16_t kThirdFreeCode = 23;

TEST_F(ParserFactoryTest, CodesOutsideTheTableAreRefused) {
    ParserFactory* factory = ParserFactory::getInstance();
    vxtest::ConsoleCapture console;
    // 300 lies above the highest allowed code, so the registration is dropped with a message and
    // create(300) still gives null.
    factory->registerParser(300, makeCBFunctor1wRet<unsigned short, Parser*>(&StubParser::create));
    EXPECT_EQ("Invalid tokenId 300 - max allowed is 255\n", console.text());
    EXPECT_EQ(nullptr, factory->create(300));
    EXPECT_EQ(nullptr, factory->create(342));
    // 255 is within the allowed range, so null here means an empty slot, not a refused code.
    EXPECT_EQ(nullptr, factory->create(255));
    // The captured text accumulates, so finding the one message again shows that the three
    // create() calls printed nothing.
    EXPECT_EQ("Invalid tokenId 300 - max allowed is 255\n", console.text());
}

TEST_F(ParserFactoryTest, EmptySlotGivesNoParserAndALaterRegistrationWins) {
    ParserFactory* factory = ParserFactory::getInstance();
    // Needs slot 17 to be empty on entry; a stub left there by an earlier test in the same process
    // would fail this line.
    EXPECT_EQ(nullptr, factory->create(kFreeCode));
    factory->registerParser(kFreeCode, makeCBFunctor1wRet<unsigned short, Parser*>(&StubParser::create));
    Parser* first = factory->create(kFreeCode);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(kFreeCode, first->getCommandId());
    Parser* second = factory->create(kFreeCode);
    // Both parsers are still alive here. If the first were deleted earlier, the second could reuse
    // its address and the comparison would prove nothing.
    EXPECT_NE(first, second);
    delete first;
    delete second;

    factory->registerParser(kFreeCode, makeCBFunctor1wRet<unsigned short, Parser*>(&StubParser::createOther));
    Parser* replaced = factory->create(kFreeCode);
    ASSERT_NE(nullptr, replaced);
    EXPECT_EQ(1000, replaced->getCommandId());
    delete replaced;
}

// A parser that owns its command words: made without a code.
class OwningStubParser : public Parser {
public:
    // Takes no code, so the command id is 0xFFFF whichever slot the parser was created from.
    OwningStubParser() : Parser(0xFFFF) {}
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>*) override { return nullptr; }
};

TEST_F(ParserFactoryTest, AClassRegistersOnceHoweverOftenItIsRegistered) {
    ParserFactory* factory = ParserFactory::getInstance();
    const uint16_t codes[] = {kFreeCode, kOtherFreeCode};
    registerParserClass<StubParser>(codes, 2);
    // Built from the same createParser instantiation that the slots are expected to hold, so
    // holds() can compare the two creators.
    const ParserCreator creator = makeCBFunctor1wRet<unsigned short, Parser*>(&createParser<StubParser>);
    EXPECT_TRUE(factory->holds(kFreeCode, creator));
    EXPECT_TRUE(factory->holds(kOtherFreeCode, creator));
    EXPECT_FALSE(factory->holds(kThirdFreeCode, creator));

    // A second registration of the same class leaves the slots as they are,
    // and the parser made for each code carries that code.
    registerParserClass<StubParser>(codes, 1);
    for (uint16_t code : codes) {
        Parser* parser = factory->create(code);
        // A dynamic_cast of null gives null, so this one check catches both an empty slot and a
        // parser of the wrong class.
        ASSERT_NE(nullptr, dynamic_cast<StubParser*>(parser)) << code;
        EXPECT_EQ(code, parser->getCommandId());
        delete parser;
    }

    const uint16_t owned[] = {kThirdFreeCode};
    registerParserClass<OwningStubParser>(owned, 1);
    Parser* parser = factory->create(kThirdFreeCode);
    ASSERT_NE(nullptr, dynamic_cast<OwningStubParser*>(parser));
    EXPECT_EQ(0xFFFF, parser->getCommandId());
    delete parser;
}

TEST(ParserRegistrationsTest, TableHoldsEveryParserClassOnce) {
    uint16_t count = 0;
    const ParserRegistrationRow* rows = parserRegistrationTable(&count);
    // The row count and the two sums below are fixed numbers. A new table row with two codes, for
    // example, must raise 81 to 82 and 108 to 110, and 7 to 8 if it owns its command words.
    EXPECT_EQ(81, count);
    std::set<uint16_t> codes;
    size_t total = 0;
    int owning = 0;
    for (uint16_t i = 0; i < count; ++i) {
        for (uint8_t k = 0; k < rows[i].codeCount; ++k) {
            // insert() reports false in second when the code is already in the set, whether the
            // earlier claim came from this row or another.
            EXPECT_TRUE(codes.insert(rows[i].codes[k]).second)
                << "code " << rows[i].codes[k] << " claimed twice";
            EXPECT_LT(rows[i].codes[k], ParserFactory::kSlots);
        }
        total += rows[i].codeCount;
        owning += rows[i].ownsCommandWords;
    }
    EXPECT_EQ(108u, total);
    EXPECT_EQ(7, owning);
    for (uint16_t notClaimed : {0, 17, 19, 23, 25, 54, 58, 100, 136, 254})
        EXPECT_EQ(0u, codes.count(notClaimed));
}

// Once a family's class exists it must be registered under exactly its codes;
// until then its codes have no parser.
TEST(ParserRegistrationsTest, BuiltClassesAreRegisteredUnderTheirCodes) {
    uint16_t count = 0;
    const ParserRegistrationRow* rows = parserRegistrationTable(&count);
    ParserFactory* factory = ParserFactory::getInstance();
    for (uint16_t i = 0; i < count; ++i) {
        const ParserRegistrationRow& row = rows[i];
        SCOPED_TRACE(row.className);
        for (uint8_t k = 0; k < row.codeCount; ++k) {
            Parser* parser = factory->create(row.codes[k]);
            // The slot must be empty for a class that is not present, so there is no parser to
            // delete before going on to the next code.
            if (!row.present) {
                EXPECT_EQ(nullptr, parser) << "code " << row.codes[k];
                continue;
            }
            ASSERT_NE(nullptr, parser) << "code " << row.codes[k];
            EXPECT_TRUE(row.isInstance(parser)) << "code " << row.codes[k];
            // A parser that owns its command words was made without a code and reports 0xFFFF; the
            // others must report the very code they were created for.
            EXPECT_EQ(row.ownsCommandWords ? 0xFFFF : row.codes[k], parser->getCommandId());
            delete parser;
        }
    }
}

// A class of the table defined anywhere under parsers/ must be the one the
// table found; one in a header not named after it would stay unregistered.
TEST(ParserRegistrationsTest, EveryDefinedParserClassIsFound) {
    const std::set<std::string> defined = vxtest::classesDefinedUnder("parsers");
    uint16_t count = 0;
    const ParserRegistrationRow* rows = parserRegistrationTable(&count);
    for (uint16_t i = 0; i < count; ++i) {
        if (defined.count(rows[i].className) == 0) continue;
        EXPECT_TRUE(rows[i].present)
            << rows[i].className << " is defined, but not in parsers/FAMILY/" << rows[i].className
            << ".h, or app/ParserRegistrations.cpp was compiled before that header existed";
    }
}

}  // namespace
