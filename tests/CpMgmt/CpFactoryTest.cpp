/*
 * Exercises the registry that turns a record's command id into a new processor, and the table that
 * says which class serves which id. The CpFactoryTest cases register small stub creators under
 * spare ids and look at what create() hands back. The CpRegistrationsTest cases walk the program's
 * own table and compare it with the registry and with the classes found in the source tree. All of
 * them share the one CpFactory instance, so the exact creator counts hold only if the ids in
 * question start a test without leftover creators.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CpMgmt/CpFactory.h"
#include "app/CpRegistrations.h"
#include "cli/ParsedObject.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserSourceScan.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// The smallest record create() can work with: it carries a command id, and its adapter number
// stays 0.
class Record : public ParsedObject {
public:
    explicit Record(uint16_t id) : ParsedObject(id, 0) {}
    ParsedObject* clone() override { return new Record(commandId); }
};

class StubCp : public CommandProcessor {
public:
    uint32_t execute(CpController*, ParsedObject*) override { return 0; }
    // Serves variant 0 only and returns null for the rest, which is how a creator refuses.
    static CommandProcessor* createInstance(unsigned short variant) {
        return variant == 0 ? new StubCp() : nullptr;
    }
};

// A processor whose variant list does not hold 0.
class OtherVariantCp : public StubCp {
public:
    static CommandProcessor* createInstance(unsigned short variant) {
        return variant == 3 ? new OtherVariantCp() : nullptr;
    }
};

// Ids no processor class of the program serves.
constexpr uint16_t kFreeId = 200;

class CpFactoryTest : public vxtest::TempDirTest {};

TEST_F(CpFactoryTest, FirstCreatorThatAcceptsVariantZeroWins) {
    CpFactory* registry = CpFactory::getInstance();
    registry->registerCreator(
        kFreeId, makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&OtherVariantCp::createInstance));
    Record record(kFreeId);
    // The one creator registered so far accepts variant 3 alone, so it refuses and create() ends
    // with null.
    EXPECT_EQ(nullptr, registry->create(nullptr, &record));

    registry->registerCreator(kFreeId,
                              makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&StubCp::createInstance));
    CommandProcessor* first = registry->create(nullptr, &record);
    CommandProcessor* second = registry->create(nullptr, &record);
    ASSERT_NE(nullptr, first);
    // OtherVariantCp derives from StubCp, so a cast to StubCp would succeed for both classes; only
    // the cast to the derived class tells which creator answered.
    EXPECT_EQ(nullptr, dynamic_cast<OtherVariantCp*>(first));
    // Each create() makes a new object that the caller owns, hence the two deletes below.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isDone());
    delete first;
    delete second;
}

TEST_F(CpFactoryTest, AFifthCreatorForOneIdIsDropped) {
    CpFactory* registry = CpFactory::getInstance();
    const CpCreator creator = makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&StubCp::createInstance);
    vxtest::ConsoleCapture console;
    // Rounds 0 to 3 fill the four places of the id; round 4 prints the message and leaves the
    // count at 4.
    for (int i = 0; i < 5; ++i) registry->registerCreator(kFreeId, creator);
    EXPECT_EQ("Count 4 exceeded for token id 200\n", console.text());
    EXPECT_EQ(4, registry->getCreatorCount(kFreeId));
}

class SelfRegisteringCp : public StubCp {};

TEST_F(CpFactoryTest, AClassRegistersOnceHoweverOftenItIsRegistered) {
    const uint16_t ids[] = {kFreeId + 1, kFreeId + 2};
    registerProcessor<SelfRegisteringCp>(ids, 2);
    // Names only the first id again: a second registration that took effect would raise the count
    // of id 201 to 2.
    registerProcessor<SelfRegisteringCp>(ids, 1);
    EXPECT_EQ(1, CpFactory::getInstance()->getCreatorCount(kFreeId + 1));
    EXPECT_EQ(1, CpFactory::getInstance()->getCreatorCount(kFreeId + 2));
    Record record(kFreeId + 2);
    CommandProcessor* processor = CpFactory::getInstance()->create(nullptr, &record);
    // The createInstance inherited from StubCp would make a plain StubCp, so this cast succeeds
    // only if registerProcessor makes the class it was given.
    EXPECT_NE(nullptr, dynamic_cast<SelfRegisteringCp*>(processor));
    delete processor;
}

TEST(CpRegistrationsTest, TableHoldsEveryProcessorClassOnce) {
    uint16_t count = 0;
    const CpRegistrationRow* rows = cpRegistrationTable(&count);
    EXPECT_EQ(80, count);
    std::set<uint16_t> ids;
    size_t total = 0;
    for (uint16_t i = 0; i < count; ++i) {
        for (uint8_t k = 0; k < rows[i].idCount; ++k) {
            // insert() reports false in second when the id is already in the set, so a clash is
            // caught within a row as well as between rows.
            EXPECT_TRUE(ids.insert(rows[i].ids[k]).second) << "id " << rows[i].ids[k] << " served twice";
            EXPECT_LT(rows[i].ids[k], CpFactory::kIds);
        }
        total += rows[i].idCount;
    }
    EXPECT_EQ(102u, total);
    // The controller count is answered by controller management; 125 has a
    // parser but no processor.
    for (uint16_t none : {0, 6, 125, 254}) EXPECT_EQ(0u, ids.count(none));
}

// Once a family's class exists it must be registered, once, under exactly its
// ids; until then its ids have no processor ("Un-supported command").
TEST(CpRegistrationsTest, BuiltClassesAreRegisteredUnderTheirIds) {
    uint16_t count = 0;
    const CpRegistrationRow* rows = cpRegistrationTable(&count);
    CpFactory* registry = CpFactory::getInstance();
    for (uint16_t i = 0; i < count; ++i) {
        const CpRegistrationRow& row = rows[i];
        SCOPED_TRACE(row.className);
        for (uint8_t k = 0; k < row.idCount; ++k) {
            Record record(row.ids[k]);
            CommandProcessor* processor = registry->create(nullptr, &record);
            // A row whose class is not present must leave its ids without creators; the continue
            // skips the checks that need a processor.
            if (!row.present) {
                EXPECT_EQ(nullptr, processor) << "id " << row.ids[k];
                EXPECT_EQ(0, registry->getCreatorCount(row.ids[k]));
                continue;
            }
            ASSERT_NE(nullptr, processor) << "id " << row.ids[k];
            // A creator count of 1 does not say whose creator it is; isInstance checks that the
            // object has the row's class.
            EXPECT_TRUE(row.isInstance(processor)) << "id " << row.ids[k];
            EXPECT_EQ(1, registry->getCreatorCount(row.ids[k])) << "id " << row.ids[k];
            delete processor;
        }
    }
    for (uint16_t none : {0, 6, 125, 254}) {
        Record record(none);
        EXPECT_EQ(nullptr, registry->create(nullptr, &record)) << none;
    }
}

// A class of the table defined anywhere under CpMgmt/CmdPro/ must be the one
// the table found; one in a header not named after it would stay unregistered.
TEST(CpRegistrationsTest, EveryDefinedProcessorClassIsFound) {
    const std::set<std::string> defined = vxtest::classesDefinedUnder("CpMgmt/CmdPro");
    uint16_t count = 0;
    const CpRegistrationRow* rows = cpRegistrationTable(&count);
    for (uint16_t i = 0; i < count; ++i) {
        // Classes not yet written are passed over, so the table may name a class before its source
        // exists.
        if (defined.count(rows[i].className) == 0) continue;
        EXPECT_TRUE(rows[i].present)
            << rows[i].className << " is defined, but not in CpMgmt/CmdPro/FAMILY/" << rows[i].className
            << ".h, or app/CpRegistrations.cpp was compiled before that header existed";
    }
}

}  // namespace
