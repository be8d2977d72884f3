/*
 * Checks two sets of command-processor helpers. Enclosure resolution runs against a simulated
 * controller: the model is changed first, the RAID manager then refreshes from it, and the result
 * code, the id and the console text are compared. The conversion of configuration options needs no
 * controller and works on records built in the test. Small subclasses supply the execute() and
 * clone() that the tests need to create processors and records.
 */
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/ConfigurationCp.h"
#include "CpMgmt/CpController.h"
#include "core/Result.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmDataFactory.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// The tests call resolveEnclosureId directly, so what execute returns plays no part.
class AnyCp : public CommandProcessor {
public:
    uint32_t execute(CpController*, ParsedObject*) override { return 0; }
};

// Resolving "?" as an enclosure on a simulated controller: the preset's one
// enclosure (252) with its eight drives, changed per case.
class ResolveEnclosure : public vxtest::RaidTest {
protected:
    // Two controllers are needed by WithoutRaidManager, which uses controller 1; Cases starts its
    // own preset for each entry.
    void SetUp() override { startPreset("two-controllers"); }
};

// 0xCCCC is the id that asks for resolution; another number, such as 32, is kept without a check
// against the enclosures. On results 1 and 2 the id stays 0xCCCC, while an empty controller
// succeeds with 0xFFFF.
TEST_F(ResolveEnclosure, Cases) {
    struct Case {
        const char* name;
        // A plain function pointer, so the set-up lambdas must not capture anything.
        void (*setup)(sim::ControllerModel&);
        uint16_t given;
        uint32_t result;
        uint16_t after;
        const char* printed;
    };
    // Copies enclosure 252 under id 7, so that two enclosures compete.
    const auto secondEnclosure = [](sim::ControllerModel& c) {
        c.enclosures.push_back(c.enclosures.front());
        c.enclosures.back().id = 7;
    };
    const Case cases[] = {
        {"number kept though several enclosures", secondEnclosure, 32, 0, 32, ""},
        {"one enclosure", [](sim::ControllerModel&) {}, 0xCCCC, 0, 252, ""},
        {"nothing connected",
         [](sim::ControllerModel& c) {
             c.virtualDrives.clear();
             c.spares.clear();
             c.arrays.clear();
             c.drives.clear();
             c.enclosures.clear();
         },
         0xCCCC, 0, 0xFFFF, ""},
        {"several enclosures", secondEnclosure, 0xCCCC, 1, 0xCCCC,
         "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n"},
        {"direct-connected drive",
         [](sim::ControllerModel& c) {
             // Enclosure 252 stays in place, so result 2 is caused by this one drive, whose
             // enclosure 0xFFFF means it sits in none.
             c.drives.push_back(c.drives.front());
             c.drives.back().id = 99;
             c.drives.back().enclosure = 0xFFFF;
         },
         0xCCCC, 2, 0xCCCC,
         "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the model changes of the case before.
        startPreset("default");
        c.setup(model(0));
        // Must follow the set-up, or the manager would not see the changed model.
        RaidManager::getInstance(controller(0))->refresh();
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        AnyCp cp;
        uint16_t id = c.given;
        EXPECT_EQ(c.result, cp.resolveEnclosureId(&cpc, &id));
        EXPECT_EQ(c.after, id);
        EXPECT_EQ(c.printed, console.text());
        // Drops the managers so that the next case does not meet one built on this host.
        RaidManager::deleteAll();
    }
}

TEST_F(ResolveEnclosure, WithoutRaidManager) {
    // The registry is set up, but nothing can make the data access of the
    // second controller.
    RaidManager::getInstance(controller(0));
    // Controller 0 already has its manager; controller 1 now cannot get one.
    RmDataFactory::getInstance()->clear();
    KorSasHwrCpController cpc(controller(1), nullptr);
    vxtest::ConsoleCapture console;
    AnyCp cp;
    uint16_t id = 32;
    // The id 32 needs no resolving, yet the call fails: the manager is required before the id is
    // looked at.
    EXPECT_EQ(kFailed, cp.resolveEnclosureId(&cpc, &id));
    EXPECT_EQ(32, id);
    EXPECT_EQ("\nAdapter #1: Failed to get RM instance\n", console.text());
}

class Options : public CfgParsedObject {
public:
    // Fixes the options that OptionGetters expects back; the strip size alone varies, which is why
    // clone() needs to pass on nothing else.
    explicit Options(uint16_t strip) : CfgParsedObject(49, 5, 0, 1, 1, 0, strip, 2, 6, 0) {}
    ParsedObject* clone() override { return new Options(stripSizeKb); }
};

// The using declarations open the two SSD flags to the tests.
class Creator : public ConfigurationCp {
public:
    uint32_t execute(CpController*, ParsedObject*) override { return 0; }
    using ConfigurationCp::allSsd;
    using ConfigurationCp::someSsd;
};

struct StripCase {
    uint16_t stripKb;
    uint16_t blockSize;
    uint32_t result;
    uint8_t exponent;
    uint16_t blockSizeAfter;
};

// The exponent is the base-2 logarithm of the strip size in blocks: 64 KB / 512 = 128 blocks gives
// 7, and 64 KB / 4096 = 16 blocks gives 4. 96 KB / 512 = 192 is no power of two, and 1 KB is less
// than one 4096-byte block, so both give result 3 and exponent 255. Strip sizes 0 and 0xFFFF also
// give 255 but count as success. A block size of 0 is replaced by 512.
TEST(ConfigurationCpTest, StripSizeExponent) {
    const StripCase cases[] = {
        {64, 512, 0, 7, 512},      {64, 4096, 0, 4, 4096},
        {1, 4096, 3, 255, 4096},   {96, 512, 3, 255, 512},
        {64, 0, 0, 7, 512},        {1, 1024, 0, 0, 1024},
        {0, 512, 0, 255, 512},     {0xFFFF, 512, 0, 255, 512},
        {32768, 512, 3, 255, 512},  // 65536 blocks: beyond the firmware's 16-bit count
        {16384, 512, 0, 15, 512},
    };
    Creator cp;
    for (const StripCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stripKb << " KB, block " << c.blockSize);
        Options record(c.stripKb);
        uint8_t exponent = 0;
        uint16_t blockSize = c.blockSize;
        EXPECT_EQ(c.result, cp.getStripeSize(&record, &exponent, &blockSize));
        EXPECT_EQ(c.exponent, exponent);
        EXPECT_EQ(c.blockSizeAfter, blockSize);
    }
    uint8_t exponent = 0;
    uint16_t blockSize = 512;
    // Without a record the call fails but still sets the exponent to 255.
    EXPECT_EQ(0xFFFFFFFFu, cp.getStripeSize(nullptr, &exponent, &blockSize));
    EXPECT_EQ(255, exponent);
}

TEST(ConfigurationCpTest, OptionGetters) {
    Creator cp;
    EXPECT_EQ(0, cp.allSsd);
    EXPECT_EQ(0, cp.someSsd);
    Options record(64);
    // 9 is none of the expected values, so a getter that writes nothing shows up.
    uint8_t write = 9, read = 9, io = 9, bbu = 9, encryption = 9, power = 9;
    EXPECT_EQ(0u, cp.getWritePolicy(&record, &write));
    EXPECT_EQ(0u, cp.getReadPolicy(&record, &read));
    EXPECT_EQ(0u, cp.getIoPolicy(&record, &io));
    EXPECT_EQ(0u, cp.getBadBbuCachePolicy(&record, &bbu));
    EXPECT_EQ(0u, cp.getEncryptionType(&record, &encryption));
    EXPECT_EQ(0, cp.getPowerSavePolicy(&record, &power));
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 2, 6}),
              (std::vector<int>{write, read, io, bbu, encryption, power}));

    uint8_t untouched = 9;
    EXPECT_EQ(0xFFFFFFFFu, cp.getWritePolicy(nullptr, &untouched));
    EXPECT_EQ(0xFFFFFFFFu, cp.getReadPolicy(nullptr, &untouched));
    EXPECT_EQ(0xFFFFFFFFu, cp.getIoPolicy(nullptr, &untouched));
    EXPECT_EQ(0xFFFFFFFFu, cp.getBadBbuCachePolicy(nullptr, &untouched));
    EXPECT_EQ(0xFFFFFFFFu, cp.getEncryptionType(nullptr, &untouched));
    // This getter reports failure in eight bits, unlike the others.
    EXPECT_EQ(0xFF, cp.getPowerSavePolicy(nullptr, &untouched));
    EXPECT_EQ(9, untouched);
}

TEST(ConfigurationCpTest, DeleteListAndItemsReleasesEverything) {
    auto* list = new ArrayList<Options*>(0);
    list->add(new Options(1));
    // A null entry in the list must be tolerated.
    list->add(nullptr);
    list->add(new Options(2));
    EXPECT_EQ(0u, ConfigurationCp::deleteListAndItems<Options>(list));  // leak checker proves the rest
    EXPECT_EQ(0u, ConfigurationCp::deleteListAndItems<Options>(nullptr));
}

}  // namespace
