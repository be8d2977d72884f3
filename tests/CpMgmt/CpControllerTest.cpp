// A command-processor controller's run of one command: the RAID-model
// prelude, the lazily made command processor, and the shared text helpers.
#include "CpMgmt/CpController.h"

#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/FwErrorTable.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/WindowsCtrlId.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "tests/CpMgmt/CpControllerSupport.h"

namespace {

using cptest::console;
using cptest::TestRecord;

constexpr uint16_t kControllerCmd = 200;  // served by the test processor
constexpr uint16_t kCmdUnserved = 201;    // served by nothing

// Counts of processors made and of their runs; global because the factory makes the processors out
// of the test's reach.
int gMade = 0;
int gRuns = 0;

// Answers 0x42, a value no failure in these tests returns, so seeing it means that the processor's
// own result came through.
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

// Data access that gives the manager no adapter object, yet no failure.
class NoAdapterData : public RmData {
public:
    using RmData::RmData;
    uint32_t clearCache() override { return 0; }
    // Success with a null adapter: the prelude has to check the pointer as well as the status.
    uint32_t getAdapter(Adapter** out) override {
        *out = nullptr;
        return 0;
    }
};

// An adapter whose firmware the program finds too old.
class FirmwareTooOld : public AdapterDataCbx {
public:
    using AdapterDataCbx::AdapterDataCbx;
    // Returning 0 says that the check itself worked; the mismatch flag is what stops the command.
    // The versions 5 and 6 reappear in the expected text.
    uint32_t checkFwBackwardCompatibility(uint8_t* mismatch, uint16_t* fw, uint16_t* app) override {
        *mismatch = 1;
        *fw = 5;
        *app = 6;
        return 0;
    }
};

RmData* makeNoAdapterData(Controller* controller) { return new NoAdapterData(controller); }

// The prelude runs against the RAID model of a simulated controller.
class CpControllerRun : public vxtest::RaidTest {
public:
    // For the cases' set-up functions.
    using RaidTest::controller;
    using RaidTest::failWith;
    using RaidTest::model;

protected:
    // The flag for the alternate wording is global and may be left set by another test, so it is
    // reset along with the counters.
    void SetUp() override {
        cptest::captureConsole();
        CpFactory::getInstance()->registerCreator(
            kControllerCmd, makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&TestCp::createInstance));
        gMade = gRuns = 0;
        fwErrorAltWording = false;
        startPreset("default");
    }
    void TearDown() override { cptest::releaseConsole(); }

    // Makes a new controller object for each call, and with it a new processor;
    // SecondRunReusesTheProcessorAndReadsTheControllerAgain keeps one object instead.
    uint32_t runOnController(uint16_t cmd) {
        KorSasHwrCpController cp(controller(0), new TestRecord(cmd, 0));
        return cp.execute();
    }
};

// Each case but the first breaks one step of the prelude. A broken step must end the command with
// its own result and text before the processor runs. Unreadable controller information passes on
// the firmware status 0x0C and prints nothing here, while the other failures return 0xFFFFFFFF
// with a message.
TEST_F(CpControllerRun, PreludeOutcomes) {
    struct Case {
        const char* name;
        void (*setup)(CpControllerRun&);
        uint32_t result;
        const char* printed;
    };
    const Case cases[] = {
        {"ready", [](CpControllerRun&) {}, 0x42, ""},
        {"no manager",
         [](CpControllerRun& t) {
             // The registry is set up, but nothing can make the data access.
             RaidManager::getInstance(t.controller(0));
             // Deletes the manager just made, so that the run has to ask the emptied factory for a
             // new one.
             RaidManager::deleteAll();
             RmDataFactory::getInstance()->clear();
         },
         0xFFFFFFFF, "\nAdapter #0: Failed to get RM instance\n"},
        {"no adapter",
         [](CpControllerRun&) {
             // Takes the place of the data access that the preset set up, which is why set-up
             // functions run after startPreset.
             RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&makeNoAdapterData));
         },
         0xFFFFFFFF, "Adapter #0: Failed communicating to adapter..."},
        {"controller information unreadable",
         [](CpControllerRun& t) { t.failWith(kDcmdCtrlGetInfo, 0x0C, sim::Fault::kAlways); }, 0x0C, ""},
        {"firmware too new", [](CpControllerRun& t) { t.model(0).forwardCompatibility = 1; }, 0xFFFFFFFF,
         "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:1\n"
         "Application Forward Compatibility Version:0\n"},
        {"firmware too old",
         [](CpControllerRun&) {
             RmDataFactory::getInstance()->registerCreator(
                 makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<FirmwareTooOld>));
         },
         0xFFFFFFFF,
         "Adapter #0: Please Update Adapter Firmware.\nFirmware Backward Compatibility Version:5\n"
         "Application Backward Compatibility Version:6\n"},
    };
    for (const Case& c : cases) {
        // A fresh host and RAID model for each case.
        RaidManager::forgetRegistrations();
        // Creators registered by an earlier case, such as the one for FirmwareTooOld, must not
        // reach the next one.
        RmDataFactory::getInstance()->clear();
        RaidElementFactory::getInstance()->clear();
        startPreset("default");
        fwErrorAltWording = false;
        c.setup(*this);
        // Cleared after the set-up, so that the comparison covers the run's text alone.
        console().clear();
        gRuns = 0;
        EXPECT_EQ(runOnController(kControllerCmd), c.result) << c.name;
        EXPECT_EQ(console(), c.printed) << c.name;
        // 0x42 and one run belong together; with any other result the processor must not have been
        // reached.
        EXPECT_EQ(gRuns, c.result == 0x42 ? 1 : 0) << c.name;
    }
}

// The forward compatibility of 1 would stop a command in the prelude, as "firmware too new" shows.
// Commands 60 and 137 get past it and fail later, in their processors, because a TestRecord is not
// the record type they cast to. Without a controller the test processor is reached directly and
// gives 0x42.
TEST_F(CpControllerRun, FlashHostCacheAndControllerlessCommandsSkipThePrelude) {
    // Not even the controller information is read.
    model(0).forwardCompatibility = 1;
    EXPECT_EQ(runOnController(60), 0xFFFFFFFFu);   // the flash's processor refuses a record not its own
    EXPECT_EQ(runOnController(137), 0xFFFFFFFFu);  // and so does the host cache's
    CpController none(nullptr, new TestRecord(kControllerCmd, 255));
    EXPECT_EQ(none.execute(), 0x42u);
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 0u);
    EXPECT_EQ(console(),
              "Adapter #0: Dynamic cast failed on AdpFwFlashPo *.\n"
              "Adapter #0: Dynamic cast failed on QsxCmdParsedObject.\n");
}

// With a controller the prelude passes first and the lookup of the processor then fails; without
// one the lookup fails at once. Both print the same line.
TEST_F(CpControllerRun, UnservedCommandIsUnsupportedWithOrWithoutController) {
    EXPECT_EQ(runOnController(kCmdUnserved), 0xFFFFFFFFu);
    CpController none(nullptr, new TestRecord(kCmdUnserved, 255));
    EXPECT_EQ(none.execute(), 0xFFFFFFFFu);
    EXPECT_EQ(console(), "Un-supported command\nUn-supported command\n");
}

// Going 2, 1, 8, 2 shows that the flag is cleared as well as set. The model changes without a
// restart, which works because each run reads the controller again.
TEST_F(CpControllerRun, OemTwoSelectsTheAlternateWordingPerCommand) {
    for (uint8_t oem : {2, 1, 8, 2}) {
        model(0).oemId = oem;
        runOnController(kControllerCmd);
        EXPECT_EQ(fwErrorAltWording, oem == 2) << int(oem);
    }
}

// The processor is made on the first execute() and kept for the second, but the refresh happens in
// both.
TEST_F(CpControllerRun, SecondRunReusesTheProcessorAndReadsTheControllerAgain) {
    KorSasHwrCpController cp(controller(0), new TestRecord(kControllerCmd, 0));
    EXPECT_TRUE(cp.isDone());  // nothing made yet
    cp.execute();
    const size_t firstRun = sent(kDcmdCtrlGetInfo);
    EXPECT_GT(firstRun, 0u);
    cp.execute();
    EXPECT_EQ(gMade, 1);
    // Compared with twice the first run's count, so the test does not depend on how many reads one
    // run takes.
    EXPECT_EQ(gRuns, 2);
    // The refresh dropped what the first run read.
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 2 * firstRun);
}

// Nothing is executed, so null records are enough. The controllers live on the stack, so deleting
// a command-processor controller must leave its controller alone.
TEST(CpControllerFactory, PicksTheClassByControllerType) {
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    // Registers the creators here so that the test does not rely on another one having done it.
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

// parseHex skips leading blanks and a 0x prefix, then stops at the first character that is no hex
// digit: "0x1A" is 1 * 16 + 10 = 26, and "ff#" is 255. With no digits at all the result is 0, the
// same as for a real zero. Sixteen F digits fill all 64 bits.
TEST(CpTextUtils, ParseHexStripCommentAndEnclosureText) {
    EXPECT_EQ(parseHex("  0x1A"), 26u);
    EXPECT_EQ(parseHex("ff#"), 255u);
    EXPECT_EQ(parseHex("0X"), 0u);
    EXPECT_EQ(parseHex("G1"), 0u);
    EXPECT_EQ(parseHex("FFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFull);

    // A writable array, because stripComment cuts the text in place; the blank before the # stays.
    char line[] = "key=1 # note";
    stripComment(line);
    EXPECT_STREQ(line, "key=1 ");

    EXPECT_STREQ(formatEnclosureId(0), "0");
    EXPECT_STREQ(formatEnclosureId(65534), "65534");
    // 0xFFFF stands for no enclosure, so 65534 is the highest id printed as a number.
    EXPECT_STREQ(formatEnclosureId(0xFFFF), "N/A");
}

}  // namespace
