// The frame that starts every command processor: each way its start-up can
// end, and what the processor's own steps are handed when it does not.
#include "CpMgmt/CpFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CpController.h"
#include "raid/Adapter.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// The record type the probes ask for. Its command id is fixed, as these cases call the processor
// directly and not through the registry.
class FrameRecord : public ParsedObject {
public:
    explicit FrameRecord(uint8_t adapter) : ParsedObject(200, adapter) {}
    ParsedObject* clone() override { return new FrameRecord(adapterNumber); }
};

// Same id and adapter number as FrameRecord, so nothing but the dynamic type can make the frame
// refuse it.
class OtherRecord : public ParsedObject {
public:
    explicit OtherRecord(uint8_t adapter) : ParsedObject(200, adapter) {}
    ParsedObject* clone() override { return new OtherRecord(adapterNumber); }
};

// The record a case hands the processor.
enum class Given { Right, Wrong, None };

// What the processor's own steps saw, for the case to check.
struct Seen {
    bool ran = false;
    bool hadManager = false;
    bool hadAdapter = false;
    // Starts at -1 so that a run() that was handed adapter 0 differs from one that never happened.
    int adapterNumber = -1;
    int clearCaches = 0;
};
// Global because the probe and the data access that fill it are made through plain function
// pointers, which cannot carry a reference to the test. SetUp resets it.
Seen gSeen;
int gAdapterFailures = 0;  // getAdapter calls the data access still fails
uint32_t gPrecheck = 0;    // what the probe's precheck answers

// Data access of the real firmware's adapter that counts the refreshes
// (each clears the cache first) and can fail its first adapter reads.
class CountingData : public vxtest::AdapterOnlyData<> {
public:
    using AdapterOnlyData::AdapterOnlyData;
    uint32_t clearCache() override {
        ++gSeen.clearCaches;
        return 0;
    }
    uint32_t getAdapter(Adapter** out) override {
        // Counts down, so the failure is temporary: with 1 the first read fails and the second
        // reaches the real data access.
        if (gAdapterFailures > 0) {
            --gAdapterFailures;
            return 0x0C;
        }
        return AdapterOnlyData::getAdapter(out);
    }
};
RmData* makeCountingData(Controller* controller) { return new CountingData(controller); }

// A processor with nothing but recording steps. The start-up row is a template argument, so each
// row gives a class of its own with its own kStartup, and the cases can vary the row without
// writing more processors.
template <const CpStartup* Row, bool WithPrecheck = false>
class Probe : public FramedCp<Probe<Row, WithPrecheck>, FrameRecord> {
public:
    static constexpr CpStartup kStartup = *Row;
    // The requires clause leaves this method out of consideration unless WithPrecheck is true, so
    // the same template covers processors with and without a precheck.
    uint32_t precheck(const CpContext&, FrameRecord&) requires WithPrecheck { return gPrecheck; }
    uint32_t run(const CpContext& cp, FrameRecord&) {
        gSeen.ran = true;
        gSeen.hadManager = cp.manager != nullptr;
        gSeen.hadAdapter = cp.adapter != nullptr;
        gSeen.adapterNumber = cp.adapterNumber;
        // Differs from the other results in the case table, so finding it there shows that
        // execute() passed on what run() returned.
        return 0x42;
    }
};

// The first field is the text the cast message prints, the second picks the adapter number for
// messages, the third says how much must be ready before run(), and the last asks for a refresh.
// With a wrong record for adapter 3, a Controller row reports adapter #0 and a Record row adapter
// #3.
constexpr CpStartup kAdapterRefreshed = {"FrameRecord *", AdapterFrom::Controller, CpNeeds::Adapter, true};
constexpr CpStartup kAdapterFromRecord = {"FrameRecord *", AdapterFrom::Record, CpNeeds::Adapter, false};
constexpr CpStartup kManagerOnly = {"FrameRecord", AdapterFrom::Controller, CpNeeds::Manager, false};
constexpr CpStartup kControllerOnly = {"FrameRecord", AdapterFrom::Controller, CpNeeds::Controller, false};

class CpFrameTest : public vxtest::RaidTest {
protected:
    // Also called by the test body before each case, so it has to bring all shared state back to
    // the start, whatever the case before it left behind.
    void SetUp() override {
        gSeen = Seen{};
        gAdapterFailures = 0;
        gPrecheck = 0;
        RaidManager::forgetRegistrations();
        RmDataFactory::getInstance()->clear();
        RaidElementFactory::getInstance()->clear();
        startPreset("default");
        // The registry sets itself up at its first use: after that, only the
        // creator registered here makes the managers' data access.
        RaidManager::getInstance(controller(0));
        // Drops the manager made just above, whose data access came from another creator; the next
        // getInstance() then has to build one through the counting creator.
        RaidManager::deleteAll();
        RmDataFactory::getInstance()->clear();
        RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&makeCountingData));
    }
    // The RAID manager of the controller cannot be made.
    static void noManager() { RmDataFactory::getInstance()->clear(); }
};

// Each row names a probe, the record and controller it gets, a setup step that breaks something,
// and the outcome: result, exact console text, whether run() was reached and with what, and the
// number of refreshes.
TEST_F(CpFrameTest, StartUpPaths) {
    struct Case {
        const char* name;
        CommandProcessor* (*make)();
        bool withController;
        Given given;
        // Doubles as the adapter number run() is expected to see in the cases that reach it.
        uint8_t recordAdapter;
        void (*setup)();
        uint32_t result;
        const char* printed;
        bool ran;
        bool hadManager;
        bool hadAdapter;
        int refreshes;
    };
    using Refreshed = Probe<&kAdapterRefreshed>;
    using FromRecord = Probe<&kAdapterFromRecord>;
    using Checked = Probe<&kAdapterRefreshed, true>;
    using ManagerOnly = Probe<&kManagerOnly>;
    using ControllerOnly = Probe<&kControllerOnly>;
    const Case cases[] = {
        {"ready, refreshed", []() -> CommandProcessor* { return new Refreshed; }, true, Given::Right, 0,
         [] {}, 0x42, "", true, true, true, 1},
        {"no controller", []() -> CommandProcessor* { return new Refreshed; }, false, Given::Right, 0, [] {},
         kFailed, "", false, false, false, 0},
        {"record of another type", []() -> CommandProcessor* { return new Refreshed; }, true, Given::Wrong, 3,
         [] {}, kFailed, "Adapter #0: Dynamic cast failed on FrameRecord *.\n", false, false, false, 0},
        {"record of another type, adapter from the record",
         []() -> CommandProcessor* { return new FromRecord; }, true, Given::Wrong, 3, [] {}, kFailed,
         "Adapter #3: Dynamic cast failed on FrameRecord *.\n", false, false, false, 0},
        {"no record where the processor casts", []() -> CommandProcessor* { return new FromRecord; }, true,
         Given::None, 0, [] {}, kFailed, "Adapter #0: Dynamic cast failed on FrameRecord *.\n", false, false,
         false, 0},
        {"precheck refuses before the manager is asked", []() -> CommandProcessor* { return new Checked; },
         true, Given::Right, 0,
         [] {
             // Both obstacles are set at once: a result of 3 with nothing printed shows that the
             // precheck answered first, since a missing manager would give kFailed and a message.
             gPrecheck = 3;
             noManager();
         },
         3, "", false, false, false, 0},
        {"no manager", []() -> CommandProcessor* { return new Checked; }, true, Given::Right, 0, noManager,
         kFailed, "\nAdapter #0: Failed to get RM instance\n", false, false, false, 0},
        {"no adapter", []() -> CommandProcessor* { return new FromRecord; }, true, Given::Right, 2,
         [] { gAdapterFailures = 1; }, kFailed, "Adapter #2: Failed communicating to adapter...", false,
         false, false, 0},
        {"a failed refresh does not stop the command", []() -> CommandProcessor* { return new Refreshed; },
         true, Given::Right, 0, [] { gAdapterFailures = 1; }, 0x42, "", true, true, true, 1},
        {"manager only: no adapter read", []() -> CommandProcessor* { return new ManagerOnly; }, true,
         Given::Right, 0, [] { gAdapterFailures = 5; }, 0x42, "", true, true, false, 0},
        {"controller only: no manager", []() -> CommandProcessor* { return new ControllerOnly; }, true,
         Given::Right, 0, noManager, 0x42, "", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to follow SetUp, which would otherwise zero the failure counters again and put back
        // the creator that noManager removes.
        c.setup();
        KorSasHwrCpController cpc(controller(0), nullptr);
        CommandProcessor* processor = c.make();
        FrameRecord right(c.recordAdapter);
        OtherRecord wrong(c.recordAdapter);
        // Given::None becomes a null record, which the frame reports like a record of the wrong
        // type.
        ParsedObject* record = c.given == Given::Right   ? static_cast<ParsedObject*>(&right)
                               : c.given == Given::Wrong ? static_cast<ParsedObject*>(&wrong)
                                                         : nullptr;
        std::string printed;
        uint32_t result = 0;
        {
            // The inner block ends the capture before the expectations run; the text is copied out
            // while the capture still exists.
            vxtest::ConsoleCapture console;
            result = processor->execute(c.withController ? &cpc : nullptr, record);
            printed = console.text();
        }
        delete processor;
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.printed, printed);
        EXPECT_EQ(c.ran, gSeen.ran);
        // Only run() writes these fields, so they mean nothing when the start-up stopped earlier.
        if (c.ran) {
            EXPECT_EQ(c.hadManager, gSeen.hadManager);
            EXPECT_EQ(c.hadAdapter, gSeen.hadAdapter);
            EXPECT_EQ(c.recordAdapter, gSeen.adapterNumber);
        }
        // A failed refresh counts too: clearCache adds 1, the adapter read after it uses up the
        // single failure, and the next read succeeds, so run() still has its adapter.
        EXPECT_EQ(c.refreshes, gSeen.clearCaches);
        // Managers made during this case go before SetUp starts the preset anew for the next one.
        RaidManager::deleteAll();
    }
}

}  // namespace
