// A command-processor controller's run of one command: the RAID-model
// prelude, the lazily made command processor, and the shared text helpers.
#include "CpMgmt/CpController.h"

#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpRaidModel.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/FwErrorTable.h"
#include "ctrl/Controller.h"
#include "ctrl/WindowsCtrlId.h"
#include "tests/CpMgmt/CpControllerSupport.h"

namespace {

using cptest::console;
using cptest::TestRecord;

constexpr uint16_t kCmd = 200;          // served by the test processor
constexpr uint16_t kCmdUnserved = 201;  // served by nothing

int gMade = 0;
int gRuns = 0;

class TestCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(unsigned short variant) {
        if (variant != 0) return nullptr;
        ++gMade;
        return new TestCp;
    }
    uint32_t execute(CpController*, ParsedObject*) override {
        ++gRuns;
        return 0x42;
    }
};

struct FakeAdapter : CpAdapterView {
    uint32_t oemId = 0;
    uint32_t forwardStatus = 0, backwardStatus = 0;
    uint8_t forwardMismatch = 0, backwardMismatch = 0;
    uint32_t getOemId(uint32_t* out) override {
        *out = oemId;
        return 0;
    }
    uint32_t checkFwForwardCompatibility(uint8_t* m, uint16_t* fw, uint16_t* app) override {
        *m = forwardMismatch;
        *fw = 3;
        *app = 2;
        return forwardStatus;
    }
    uint32_t checkFwBackwardCompatibility(uint8_t* m, uint16_t* fw, uint16_t* app) override {
        *m = backwardMismatch;
        *fw = 5;
        *app = 6;
        return backwardStatus;
    }
};

struct FakeRm : CpRaidManagerView {
    uint32_t refreshStatus = 0, adapterStatus = 0;
    bool haveAdapter = true;
    int refreshes = 0;
    FakeAdapter adapter;
    uint32_t refresh() override {
        ++refreshes;
        return refreshStatus;
    }
    uint32_t getAdapter(CpAdapterView** out) override {
        *out = haveAdapter ? &adapter : nullptr;
        return adapterStatus;
    }
};

struct FakeModel : CpRaidModel {
    FakeRm rm;
    bool haveRm = true;
    int asked = 0;
    CpRaidManagerView* getRaidManager(Controller*) override {
        ++asked;
        return haveRm ? &rm : nullptr;
    }
    void deleteAll() override {}
};

class CpControllerRun : public ::testing::Test {
protected:
    void SetUp() override {
        cptest::captureConsole();
        CpFactory::getInstance()->registerCreator(
            kCmd, makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&TestCp::createInstance));
        gMade = gRuns = 0;
        CpRaidModel::install(&model);
        fwErrorAltWording = false;
    }
    void TearDown() override {
        CpRaidModel::install(nullptr);
        cptest::releaseConsole();
    }

    uint32_t runOnController(uint16_t cmd) {
        KorSasHwrCpController cp(&controller, new TestRecord(cmd, 0));
        return cp.execute();
    }

    FakeModel model;
    WindowsCtrlId id{0x1000, 0x005D, 0x1000, 0x9A00, "p"};
    KorSasHwrController controller{&id};
};

TEST_F(CpControllerRun, PreludeOutcomes) {
    struct Case {
        const char* name;
        void (*setup)(FakeModel&);
        uint32_t result;
        const char* printed;
    };
    const Case cases[] = {
        {"ready", [](FakeModel&) {}, 0x42, ""},
        {"no manager", [](FakeModel& m) { m.haveRm = false; }, 0xFFFFFFFF,
         "\nAdapter #0: Failed to get RM instance\n"},
        {"refresh fails", [](FakeModel& m) { m.rm.refreshStatus = 0x0C; }, 0x0C, ""},
        {"no adapter", [](FakeModel& m) { m.rm.haveAdapter = false; }, 0xFFFFFFFF,
         "Adapter #0: Failed communicating to adapter..."},
        {"adapter read fails", [](FakeModel& m) { m.rm.adapterStatus = 5; }, 5,
         "Adapter #0: Failed communicating to adapter..."},
        {"forward read fails", [](FakeModel& m) { m.rm.adapter.forwardStatus = 9; }, 9, ""},
        {"firmware too new", [](FakeModel& m) { m.rm.adapter.forwardMismatch = 1; }, 0xFFFFFFFF,
         "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:3\n"
         "Application Forward Compatibility Version:2\n"},
        {"firmware too old", [](FakeModel& m) { m.rm.adapter.backwardMismatch = 1; }, 0xFFFFFFFF,
         "Adapter #0: Please Update Adapter Firmware.\nFirmware Backward Compatibility Version:5\n"
         "Application Backward Compatibility Version:6\n"},
    };
    for (const Case& c : cases) {
        model = FakeModel();
        c.setup(model);
        console().clear();
        gRuns = 0;
        EXPECT_EQ(runOnController(kCmd), c.result) << c.name;
        EXPECT_EQ(console(), c.printed) << c.name;
        EXPECT_EQ(gRuns, c.result == 0x42 ? 1 : 0) << c.name;
    }
}

TEST_F(CpControllerRun, FlashHostCacheAndControllerlessCommandsSkipThePrelude) {
    runOnController(60);
    runOnController(137);
    CpController none(nullptr, new TestRecord(kCmd, 255));
    EXPECT_EQ(none.execute(), 0x42u);
    EXPECT_EQ(model.asked, 0);
}

TEST_F(CpControllerRun, UnservedCommandIsUnsupportedWithOrWithoutController) {
    EXPECT_EQ(runOnController(kCmdUnserved), 0xFFFFFFFFu);
    CpController none(nullptr, new TestRecord(kCmdUnserved, 255));
    EXPECT_EQ(none.execute(), 0xFFFFFFFFu);
    EXPECT_EQ(console(), "Un-supported command\nUn-supported command\n");
}

TEST_F(CpControllerRun, OemTwoSelectsTheAlternateWordingPerController) {
    model.rm.adapter.oemId = 2;
    runOnController(kCmd);
    EXPECT_TRUE(fwErrorAltWording);
    model.rm.adapter.oemId = 1;
    runOnController(kCmd);
    EXPECT_FALSE(fwErrorAltWording);
}

TEST_F(CpControllerRun, SecondRunReusesTheProcessorAndRepeatsThePrelude) {
    KorSasHwrCpController cp(&controller, new TestRecord(kCmd, 0));
    EXPECT_TRUE(cp.isDone());  // nothing made yet
    cp.execute();
    cp.execute();
    EXPECT_EQ(gMade, 1);
    EXPECT_EQ(gRuns, 2);
    EXPECT_EQ(model.rm.refreshes, 2);
}

TEST(CpControllerFactory, PicksTheClassByControllerType) {
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    registerCpControllerCreators();
    WindowsCtrlId id(0x1000, 0x005D, 0x1000, 0x9A00, "p");
    KorSasHwrController sas(&id);
    BzUt2Controller library(&id);
    CpController* a = factory->create(&sas, nullptr);
    CpController* b = factory->create(&library, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getType(), 7);
    EXPECT_EQ(b->getType(), 14);
    EXPECT_EQ(a->getController(), &sas);
    delete a;
    delete b;
}

TEST(CpTextUtils, ParseHexStripCommentAndEnclosureText) {
    EXPECT_EQ(parseHex("  0x1A"), 26u);
    EXPECT_EQ(parseHex("ff#"), 255u);
    EXPECT_EQ(parseHex("0X"), 0u);
    EXPECT_EQ(parseHex("G1"), 0u);
    EXPECT_EQ(parseHex("FFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFull);

    char line[] = "key=1 # note";
    stripComment(line);
    EXPECT_STREQ(line, "key=1 ");

    EXPECT_STREQ(formatEnclosureId(0), "0");
    EXPECT_STREQ(formatEnclosureId(65534), "65534");
    EXPECT_STREQ(formatEnclosureId(0xFFFF), "N/A");
}

}  // namespace
