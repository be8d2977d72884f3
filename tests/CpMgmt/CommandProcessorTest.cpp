#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/ConfigurationCp.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

class FakeRaidManager : public EnclosureSource {
public:
    uint32_t result = 0;
    uint16_t id = 0;
    int calls = 0;
    uint32_t getSingleEnclosureId(uint16_t* out) override {
        ++calls;
        if (result == 0) *out = id;
        return result;
    }
};

class FakeLocator : public RaidManagerLocator {
public:
    EnclosureSource* manager = nullptr;
    uint8_t getAdapterNumber(CpController*) override { return 3; }
    EnclosureSource* getRaidManager(CpController*) override { return manager; }
};

class AnyCp : public CommandProcessor {
public:
    uint32_t execute(CpController*, ParsedObject*) override { return 0; }
};

struct ResolveCase {
    const char* name;
    bool haveManager;
    uint16_t given;
    uint32_t managerResult;
    uint16_t managerId;
    uint32_t result;
    uint16_t after;
    const char* printed;
};

class CommandProcessorTest : public vxtest::TempDirTest {
protected:
    void TearDown() override { RaidManagerLocator::install(nullptr); }
};

TEST_F(CommandProcessorTest, ResolveEnclosureId) {
    const ResolveCase cases[] = {
        {"number kept though several enclosures", true, 32, 1, 0, 0, 32, ""},
        {"one enclosure", true, 0xCCCC, 0, 14, 0, 14, ""},
        {"nothing connected", true, 0xCCCC, 0, 0xFFFF, 0, 0xFFFF, ""},
        {"several enclosures", true, 0xCCCC, 1, 0, 1, 0xCCCC,
         "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n"},
        {"direct-connected drive", true, 0xCCCC, 2, 0, 2, 0xCCCC,
         "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n"},
        {"other result passed on", true, 0xCCCC, 0x0C, 0, 0x0C, 0xCCCC, ""},
        {"no RAID manager", false, 32, 0, 0, 0xFFFFFFFF, 32, "\nAdapter #3: Failed to get RM instance\n"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRaidManager manager;
        manager.result = c.managerResult;
        manager.id = c.managerId;
        FakeLocator locator;
        locator.manager = c.haveManager ? &manager : nullptr;
        RaidManagerLocator::install(&locator);
        vxtest::ConsoleCapture console;
        AnyCp cp;
        uint16_t id = c.given;
        EXPECT_EQ(c.result, cp.resolveEnclosureId(nullptr, &id));
        EXPECT_EQ(c.after, id);
        EXPECT_EQ(c.printed, console.text());
        EXPECT_EQ(c.given == 0xCCCC && c.haveManager ? 1 : 0, manager.calls);
    }
}

class Options : public CfgParsedObject {
public:
    explicit Options(uint16_t strip) : CfgParsedObject(49, 5, 0, 1, 1, 0, strip, 2, 6, 0) {}
    ParsedObject* clone() override { return new Options(stripSizeKb); }
};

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
    EXPECT_EQ(0xFFFFFFFFu, cp.getStripeSize(nullptr, &exponent, &blockSize));
    EXPECT_EQ(255, exponent);
}

TEST(ConfigurationCpTest, OptionGetters) {
    Creator cp;
    EXPECT_EQ(0, cp.allSsd);
    EXPECT_EQ(0, cp.someSsd);
    Options record(64);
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
    EXPECT_EQ(0xFF, cp.getPowerSavePolicy(nullptr, &untouched));
    EXPECT_EQ(9, untouched);
}

TEST(ConfigurationCpTest, DeleteListAndItemsReleasesEverything) {
    auto* list = new ArrayList<Options*>(0);
    list->add(new Options(1));
    list->add(nullptr);
    list->add(new Options(2));
    EXPECT_EQ(0u, ConfigurationCp::deleteListAndItems<Options>(list));  // leak checker proves the rest
    EXPECT_EQ(0u, ConfigurationCp::deleteListAndItems<Options>(nullptr));
}

}  // namespace
