// Showing and changing controller properties on the simulated host: the
// command processor run in-process for the rows and their refusals (the
// firmware commands counted from the host's trace), and real runs of the tool
// for what must hold from one run to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/AdpPropertyCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterSettings/AdpPropertyParser.h"
#include "raid/RaidManager.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "sim/firmware/FwControllerProperties.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"
#include "tests/raid/RaidTestSupport.h"

namespace {

using sim::ControllerModel;

// These tokens pick the direction of a record: run() puts one of them in as the command, so a set
// and a get of one property go through the same AdpPropertyCp::execute().
constexpr uint16_t kSet = TOKEN_SET_ADPPROPERTY;
constexpr uint16_t kGet = TOKEN_GET_ADPPROPERTY;
// Marks the flush, second and latency arguments as not given. second is a uint32_t, so there the
// marker is 255 as well and not 0xFFFFFFFF, which run() uses for a missing value.
constexpr uint8_t kNone = 255;

// Renders the controller's property block as the firmware would hand it out, so one comparison
// covers every field in it. The length is passed to the string because the block may hold zero
// bytes, and a string built from the pointer alone would stop at the first of them.
std::string block(const ControllerModel& c) {
    // Zeroed first, so a byte the composer leaves alone cannot make two equal controllers compare
    // as different.
    uint8_t bytes[sim::kPropertyBlockSize] = {};
    sim::composePropertyBlock(c, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class AdpPropertyCpTest : public vxtest::RaidTest {
protected:
    // What one run leaves behind: the whole console text and the processor's return value. Both
    // are checked because they vary separately; a run may print a refusal and still return 0, or
    // fail and print nothing.
    struct Outcome {
        std::string out;
        uint32_t result = 0;
    };

    // Runs one record on adapter 0 as a run would: a fresh RAID snapshot.
    Outcome run(uint16_t command, uint16_t property, uint32_t value = 0xFFFFFFFF, uint8_t flush = kNone,
                uint32_t second = kNone, uint8_t latency = kNone) {
        // The snapshot of an earlier run is dropped so that this run reads the model again.
        // Without this, a get after a set, or after a new preset, could show values from before
        // the change.
        RaidManager::deleteAll();
        auto* record = new AdpPropertyPo(command, property, value, flush, second, latency, 0);
        CpController cp(controller(), record);
        vxtest::ConsoleCapture console;
        AdpPropertyCp processor;
        Outcome o;
        o.result = processor.execute(&cp, record);
        // Output may still be held in the printer's buffer, so it is flushed while the capture is
        // active and before the text is read. Otherwise the end of a message could be missing from
        // the outcome.
        OsVxPrint::getInstance()->flush();
        o.out = console.text();
        return o;
    }
    // Shorthands for rows that need no tuning arguments. A get leaves the value at 0xFFFFFFFF; a
    // set that needs flush lines, a start time or a latency has to call run() directly.
    Outcome set(uint16_t property, uint32_t value) { return run(kSet, property, value); }
    Outcome get(uint16_t property) { return run(kGet, property); }

    // Counts property writes in the host's trace since the last startPreset(), not since the last
    // run. Two sets on one preset therefore give 2, and a get that follows a set still sees 1. The
    // alarm and monitoring commands are not in this count.
    size_t writes() const { return sent(kDcmdCtrlSetProperties); }
};

// Builds the full success line around the part that differs by property. success("cluster to
// Enable") gives "Adapter 0: Set cluster to Enable success." and a newline. Some descriptions end
// in a colon, a space or even a newline of their own, and these must be kept as they are.
std::string success(const std::string& description) {
    return "Adapter 0: Set " + description + " success.\n";
}
// The closing line of a refused or failed set. It is not printed for every refusal: rows that stop
// at a missing capability, such as emergency spares or performance tuning, print only their own
// line.
const std::string kSetFailed = "Adapter 0: Failed to Set Adapter Properties.\n";
const std::string kGetFailed = "Adapter 0: Failed to Get Adapter Properties.\n";

// One change per kind of row: the success line, what the firmware keeps
// (nothing else in the block moves) and what the get then shows.
TEST_F(AdpPropertyCpTest, SetThenGetRoundTrips) {
    // expect makes the intended change on a copy of the model, so the wanted block is derived from
    // the preset and not written out by hand. description goes into the success line; shown is the
    // complete output of the get.
    struct Case {
        uint16_t property;
        uint32_t value;
        std::function<void(ControllerModel&)> expect;
        const char* description;
        const char* shown;
    };
    // The value is the one the firmware keeps, and 1 does not always switch something on. For
    // TOKEN_CPYBKENABLE, TOKEN_LOADBALANCE and kNcq a 1 disables the feature, as the success texts
    // show. A new row needs a value that differs from the default preset, or the check in the loop
    // stops it.
    const Case cases[] = {
        {TOKEN_REBUILDRATE, 60, [](ControllerModel& c) { c.rebuildRate = 60; }, "rebuild rate to 60%",
         "Adapter 0: Rebuild Rate = 60%\n"},
        {TOKEN_PREDFAILPOLLINT, 4000, [](ControllerModel& c) { c.predFailPollInterval = 4000; },
         "Predictive Fail Poll Interval to 4000 Seconds",
         "Adapter 0: Predictive Fail Poll Interval = 4000s\n"},
        {TOKEN_ECCBUCKETLEAKRATE, 2000, [](ControllerModel& c) { c.eccBucketLeakRate = 2000; },
         "Ecc Bucket leak rate to 2000minutes", "Adapter 0: Ecc Bucket Leak Rate: 2000minutes\n"},
        {TOKEN_CACHEFLUSH, 9, [](ControllerModel& c) { c.cacheFlushInterval = 9; },
         "Cache Flash Interval to 9", "Adapter 0: Cache Flush Interval = 9s\n"},
        {TOKEN_COERCIONMODE, 2, [](ControllerModel& c) { c.coercion = 2; }, "Coercion Mode to 2",
         "Adapter 0: Coercion Mode : 1GB\n"},
        {TOKEN_AUTODTBACKPLANEDISABLE, 3, [](ControllerModel& c) { c.backplaneDetectDisabled = 3; },
         "AutoDetect Backplane Disabled to : 3",
         "Adapter 0: AutoDetect BackPlane Disabled : SGPIO/i2c SEP.\n"},
        {TOKEN_CLUSTERENABLE, 1, [](ControllerModel& c) { c.cluster = 1; }, "cluster to Enable",
         "Adapter 0: Cluster : Enabled\n"},
        {TOKEN_BATWARNDISABLE, 1, [](ControllerModel& c) { c.batteryWarningDisabled = 1; },
         "Battery Warning to Disable", "Adapter 0: Battery Warning : Disabled\n"},
        {TOKEN_LOADBALANCE, 1, [](ControllerModel& c) { c.loadBalance = 1; }, "Load Balance Mode to Disable",
         "Adapter 0: Load Balance Mode: Disabled\n"},
        {TOKEN_ENBL_JBOD, 1, [](ControllerModel& c) { c.jbod = true; }, "JBOD to Enable",
         "Adapter 0: JBOD: Enabled\n"},
        {TOKEN_CPYBKENABLE, 1, [](ControllerModel& c) { c.copybackDisabled = true; }, "CopyBack to Disable",
         "Adapter 0: Copyback: Disabled\n"},
        {AdpPropertyPo::kNcq, 1, [](ControllerModel& c) { c.ncqDisabled = true; }, "NCQ to Disabled",
         "Adapter 0: NCQ Status is Disabled\n"},
        {AdpPropertyPo::kAutoEnhancedImport, 1, [](ControllerModel& c) { c.autoEnhancedImport = true; },
         "Auto Enhanced Import to Enable", "Adapter 0:Auto Enhanced Import is Enabled\n"},
        {TOKEN_DISABLEONLINECTRLRESET, 1, [](ControllerModel& c) { c.onlineResetDisabled = true; },
         "Online Controller Reset Disabled", "Adapter 0: Online Controller Reset : Disabled.\n"},
        {TOKEN_RSTRHOTSPAREONINSERT, 0, [](ControllerModel& c) { c.restoreHotSpare = 0; },
         "Restore Hot Spare on Insertion is Disabled",
         "Adapter 0: Restore Hot Spare on Insertion : Disabled.\n"},
        {TOKEN_DEFAULT_SNAPSHOT_SPACE, 40, [](ControllerModel& c) { c.snapshotSpace = 40; },
         "Default Snapshot Space to 40 Percent", "Adapter 0: Default Snapshot space is 40 percent\n"},
        {TOKEN_SPINUPENCDRVCNT, 3, [](ControllerModel& c) { c.spinupEnclosureDriveCount = 3; },
         "Spin up enclosure drive count to 3", "\n Adapter 0: Spin up enclosure drive count : 3 \n"},
        {TOKEN_ENBLSPINDNUNCFGDRV, 1, [](ControllerModel& c) { c.spinDownUnconfigured = true; },
         "Enable Spin Down of Unconfigured Drives : ",
         "Adapter 0: Spin Down of UnConfigured Drives: Enabled\n"},
        {TOKEN_DSBLSPINDNHOTSPARE, 1, [](ControllerModel& c) { c.spinDownSparesDisabled = true; },
         "Disable spin Down of Hot Spares : ", "Adapter 0: Spin Down of Hot Spares: Disabled\n"},
        {TOKEN_SPINDOWNTIME, 1440, [](ControllerModel& c) { c.spinDownTime = 1440; },
         "SpinDown time: 1440 minutes", "Adapter 0: Spin Down time is: 1440 Minutes\n"},
        {TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, 1, [](ControllerModel& c) { c.locateByActivity = true; },
         "Use Disk Activity For Locate to Enabled", "Adapter 0: Use disk activity for locate : Enabled \n"},
        {TOKEN_FORCESGPIO, 1, [](ControllerModel& c) { c.forceSgpio = true; }, "ForceSGPIO to Enable",
         "Adapter 0: ForceSGPIO : Enabled\n"},
        {TOKEN_ENBL_E_SMARTER, 1, [](ControllerModel& c) { c.emergencySpareOnSmart = true; },
         "Emergency Spare for SMARTER : Enabled", "Emergency Spare For SMARTer: Enabled\n"},
        {TOKEN_ENBL_E_UG, 1, [](ControllerModel& c) { c.emergencyUnconfiguredSpare = true; },
         "Emergency Unconfigured Good Spare : Enabled", "Emergency Spare : Unconfigured Good"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.description);
        // Each case starts from a new preset, so neither the property values nor the write count
        // of the previous case carry over.
        startPreset("default");
        ControllerModel expected = model();
        k.expect(expected);
        // Guards the table itself: if the value were already the preset's, the set could do
        // nothing and the final comparison would still hold. It must run before the sequence is
        // raised, since a changed sequence alone would make the blocks differ and hide such a
        // case.
        ASSERT_NE(block(expected), block(model())) << "the case changes something";
        ++expected.sequence;  // every accepted write moves it on

        Outcome s = set(k.property, k.value);
        EXPECT_EQ(s.out, success(k.description));
        EXPECT_EQ(s.result, 0u);
        EXPECT_EQ(writes(), 1u);
        // Compares the whole block, so a set that also disturbs a neighbouring field fails here
        // even when its own field is right.
        EXPECT_EQ(block(model()), block(expected));

        // The get is a second run with a new record and a new snapshot, so its text comes from
        // what the firmware kept and not from anything the set left in memory.
        Outcome g = get(k.property);
        EXPECT_EQ(g.out, k.shown);
        EXPECT_EQ(g.result, 0u);
        EXPECT_EQ(writes(), 1u) << "a get writes nothing";
    }
}

// Any nonzero value switches an emergency spare on, and says so.
TEST_F(AdpPropertyCpTest, EmergencySpareValuesAboveOneEnable) {
    // The values are chosen for their width. 256 has a zero low byte, so code that cut the value
    // to 8 bits would see 0 and switch the spare off; 65535 fills 16 bits. Each must end as a
    // plain "Enabled".
    for (uint32_t value : {2u, 256u, 65535u}) {
        SCOPED_TRACE(value);
        startPreset("default");
        Outcome s = set(TOKEN_ENBL_E_GHSP, value);
        EXPECT_EQ(s.out, success("Emergency GHSP : Enabled"));
        EXPECT_TRUE(model().emergencyGlobalSpare);
        EXPECT_EQ(get(TOKEN_ENBL_E_GHSP).out, "Emergency Spare : Global HotSpare");
    }
    // With both spares on, asking for either one shows the combined state: the get below names the
    // unconfigured good token and still reports the global hot spare too.
    startPreset("default",
                [](ControllerModel& c) { c.emergencyGlobalSpare = c.emergencyUnconfiguredSpare = true; });
    EXPECT_EQ(get(TOKEN_ENBL_E_UG).out, "Emergency Spare : Unconfigured Good & Global HotSpare");
    EXPECT_EQ(set(TOKEN_ENBL_E_GHSP, 0).out, success("Emergency GHSP : Disabled"));
    EXPECT_FALSE(model().emergencyGlobalSpare);
}

// A refused change reaches the firmware with nothing: no property write.
TEST_F(AdpPropertyCpTest, RefusalsWriteNothing) {
    // fixture adjusts the preset to provoke the refusal and is nullptr where the plain preset
    // already refuses. out is the complete text, so an extra or missing closing line fails the
    // case.
    struct Case {
        const char* why;
        std::function<void(ControllerModel&)> fixture;
        uint16_t property;
        uint32_t value;
        std::string out;
        uint32_t result;
    };
    // The limits are probed one step outside: 29 and 1441 are refused, while 1440 is accepted in
    // the round trip test. Where a capability is taken away, the value itself is legal (60
    // minutes, for example), so only the missing capability can cause the refusal. The cache
    // bypass row returns 0: it counts as a completed run although nothing was changed.
    const Case cases[] = {
        {"spin-down time below 30", nullptr, TOKEN_SPINDOWNTIME, 29,
         "SpinDown time value should be greater than 30 Minutes\n" + kSetFailed, 0xFFFFFFFF},
        {"spin-down time above 1440", nullptr, TOKEN_SPINDOWNTIME, 1441,
         "SpinDown time value should be less than 1440 Minutes\n" + kSetFailed, 0xFFFFFFFF},
        {"spin-down unsupported", [](ControllerModel& c) { c.spinDownSupported = false; }, TOKEN_SPINDOWNTIME,
         60, "\nAdapter 0: Spin Down of UnConfigured drive option is not supported.\n" + kSetFailed,
         0xFFFFFFFF},
        {"PI unsupported", nullptr, TOKEN_ENBLPI, 1, "Adapter 0: PI is not supported.\n" + kSetFailed,
         0xFFFFFFFF},
        {"SSD patrol read unsupported", [](ControllerModel& c) { c.ssdPatrolReadSupported = false; },
         TOKEN_SUPPORTSSDPATROLREAD, 1, "\nAdapter 0: Operation not supported \n" + kSetFailed, 0xFFFFFFFF},
        {"no power saving", [](ControllerModel& c) { c.vdPowerSaveSupported = false; }, TOKEN_SPINUPENCDELAY,
         5, "Adapter does not support Power savings on logical drives.\n", 0xFFFFFFFF},
        {"no emergency spares", [](ControllerModel& c) { c.emergencySparesSupported = false; },
         TOKEN_ENBL_E_UG, 1, "Adapter does not support Emergency Spare.\n", 0xFFFFFFFF},
        {"no performance tuning", nullptr, TOKEN_PERFMODE, 1, "Fw Not Support Perf Tuning\n", 0xFFFFFFFF},
        {"show-only property", nullptr, TOKEN_PERFMODEVALUES, 1, "Invalid option specified.\n" + kSetFailed,
         0xFFFFFFFF},
        {"write-cache word", nullptr, TOKEN_DISKWRITECACHEENABLE, 1,
         "Invalid option specified.\n" + kSetFailed, 0xFFFFFFFF},
        {"NCQ display word", nullptr, AdpPropertyPo::kNcq, 2, "Invalid option specified.\n" + kSetFailed,
         0xFFFFFFFF},
        {"no cache-bypass change", nullptr, TOKEN_DSBL_CACHEBYPASS, 1, "Not Supported\n", 0},
        {"no no-cache power saving", nullptr, TOKEN_DEFAULTLDPSPOLICY, 6,
         "Invalid power savings level input.\n", 0xFFFFFFFF},
        {"window scheduling not allowed", nullptr, TOKEN_DISABLELDPS, 2,
         "Failed to schedule disable power savings on the adapter.\n", 0xFFFFFFFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        startPreset("default", k.fixture);
        // Taken after the fixture has run, so the fixture's own changes are part of the starting
        // state and are not mistaken for an effect of the set.
        const std::string before = block(model());
        Outcome o = set(k.property, k.value);
        EXPECT_EQ(o.out, k.out);
        EXPECT_EQ(o.result, k.result);
        EXPECT_EQ(writes(), 0u);
        // The count above sees only the property write command; comparing the block also catches a
        // change that arrived by another command.
        EXPECT_EQ(block(model()), before);
    }
}

// Shows how firmware statuses turn into results. A failed write is reported as 0xFFFFFFFF whatever
// the firmware answered, while a failed read of the properties passes the firmware's own status
// on.
TEST_F(AdpPropertyCpTest, FirmwareFailures) {
    // A refused write leaves the controller as it was and fails the set.
    startPreset("default");
    const std::string before = block(model());
    failWith(kDcmdCtrlSetProperties, 3);
    // 50 is a legal rate, so the injected status 3 is the only reason to fail. The 3 itself does
    // not reach the caller.
    Outcome s = set(TOKEN_REBUILDRATE, 50);
    EXPECT_EQ(s.out, kSetFailed);
    EXPECT_EQ(s.result, 0xFFFFFFFFu);
    EXPECT_EQ(block(model()), before);

    // A failed property read is the result, with no line of its own.
    startPreset("default");
    // kAlways keeps the fault in place for both runs below; the set and the get each have to read
    // the properties and each must fail on it.
    failWith(kDcmdCtrlGetProperties, 4, sim::Fault::kAlways);
    // A set reads the properties before it changes one, so it ends here with status 4 and prints
    // nothing. The get that follows returns the same 4 but does print its failure line.
    Outcome load = set(TOKEN_REBUILDRATE, 50);
    EXPECT_EQ(load.out, "");
    EXPECT_EQ(load.result, 4u);
    Outcome g = get(TOKEN_REBUILDRATE);
    EXPECT_EQ(g.out, kGetFailed);
    EXPECT_EQ(g.result, 4u);

    // The alarm and monitoring act at once, through their own commands.
    startPreset("default", [](ControllerModel& c) { c.alarmPresent = false; });
    // Without an alarm on the controller the alarm command is refused, and the set closes with the
    // usual failure line. Only a nonzero result is required here, not a particular status.
    Outcome alarm = set(AdpPropertyPo::kAlarm, 1);
    EXPECT_EQ(alarm.out, kSetFailed);
    EXPECT_NE(alarm.result, 0u);
    EXPECT_EQ(writes(), 0u);
}

// The steps build on one another within one preset, so their order matters. The alarm starts at 1
// so that the first get has something to show and the change to 0 is a real one. The write count
// at the end covers all the steps.
TEST_F(AdpPropertyCpTest, AlarmAndMonitoringAreTheirOwnCommands) {
    startPreset("default", [](ControllerModel& c) { c.alarm = 1; });
    EXPECT_EQ(get(AdpPropertyPo::kAlarm).out, "Adapter 0: Alarm Status is Enabled\n");
    EXPECT_EQ(set(AdpPropertyPo::kAlarm, 0).out, success("alarm to Disabled"));
    EXPECT_EQ(model().alarm, 0);
    EXPECT_EQ(set(AdpPropertyPo::kAlarm, 1).out, success("alarm to Enabled"));
    // Value 2 silences the alarm, which the model records in alarmSilenced, a field apart from the
    // alarm setting that 0 and 1 control.
    EXPECT_EQ(set(AdpPropertyPo::kAlarm, 2).out, success("alarm to Silenced"));
    EXPECT_TRUE(model().alarmSilenced);

    EXPECT_EQ(set(TOKEN_DPMENABLE, 1).out, success("DPM is Enabled"));
    EXPECT_TRUE(model().dpmEnabled);
    EXPECT_EQ(get(TOKEN_DPMENABLE).out, "DPM is Enabled on Adapter 0.\n");
    EXPECT_EQ(writes(), 0u) << "neither touches the property block";
}

// Properties that are shown but have no successful set here, with the values placed in the model
// directly. The window's start is held in minutes and its length in hours: 90 is shown as 1:30 (90
// / 60 = 1, remainder 30) and 2 as "2 hour(s)".
TEST_F(AdpPropertyCpTest, GetOnlyRows) {
    startPreset("default", [](ControllerModel& c) {
        c.eccBucketCount = 17;
        c.powerSaveWindowStart = 90;
        c.powerSaveWindowInterval = 2;
    });
    EXPECT_EQ(get(TOKEN_ECCBUCKETCOUNT).out, "Adapter 0: Ecc Bucket Count : 17\n");
    EXPECT_EQ(get(TOKEN_DISABLELDPSTIME).out, "\n Adapter 0: Power savings disabled time : 1:30 \n");
    EXPECT_EQ(get(TOKEN_DISABLELDPSINTERVAL).out,
              "\n Adapter 0: Power savings disabled interval : 2 hour(s) \n");
    EXPECT_EQ(get(TOKEN_DSBL_CACHEBYPASS).out, "Not Supported\n");
    // Neither token can be shown. TOKEN_DISABLELDPS only sets the window, whose two halves are
    // read through the time and interval tokens above; TOKEN_DISKWRITECACHEENABLE is refused by
    // the set as well.
    for (uint16_t property : {TOKEN_DISABLELDPS, TOKEN_DISKWRITECACHEENABLE}) {
        Outcome o = get(property);
        EXPECT_EQ(o.out, "Invalid option specified.\n" + kGetFailed);
        EXPECT_EQ(o.result, 0xFFFFFFFFu);
    }
}

TEST_F(AdpPropertyCpTest, PowerSavePolicyWithAndWithoutTheNoCacheLevel) {
    // value is what the user gives, stored what the controller must keep; they differ in one row
    // only. word is used for both the success line and the get.
    struct Case {
        bool noCacheLevel;
        uint32_t value;
        uint8_t stored;
        const char* word;
    };
    // "Maximum" depends on the controller. Without the no-cache level, 2 is stored as 6 and 6
    // reads back as "Maximum"; with it, 2 stays 2 and 6 reads "Maximum without caching". So the
    // word for a stored 6 cannot be chosen without looking at the capability. The other policies
    // are stored as given.
    const Case cases[] = {
        {false, 2, 6, "Maximum"},   {true, 2, 2, "Maximum"},   {true, 6, 6, "Maximum without caching"},
        {false, 1, 1, "Automatic"}, {false, 254, 254, "None"}, {false, 0, 0, "Controller defined"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.value) + (k.noCacheLevel ? " with" : " without"));
        startPreset("default", [&](ControllerModel& c) { c.powerSaveMaxNoCacheSupported = k.noCacheLevel; });
        Outcome s = set(TOKEN_DEFAULTLDPSPOLICY, k.value);
        EXPECT_EQ(s.out, success(std::string("Default LD power savings policy to ") + k.word));
        EXPECT_EQ(model().powerSavePolicy, k.stored);
        EXPECT_EQ(get(TOKEN_DEFAULTLDPSPOLICY).out,
                  std::string("\n Adapter 0: Default power savings policy : ") + k.word + " \n");
    }
}

// Setting the window depends on the manufacturing defaults, which are read before anything is
// written. 0x40 allows it and 0xFF does not, although 0xFF has the bit of 0x40 set too, so testing
// that bit alone would not be enough.
TEST_F(AdpPropertyCpTest, PowerSaveWindow) {
    startPreset("default", [](ControllerModel& c) { c.mfgPowerSaving = 0x40; });
    // The value carries the length in hours and the second argument the start in minutes. Both
    // fields reach the controller in a single write, as the count below requires.
    Outcome s = run(kSet, TOKEN_DISABLELDPS, 2, kNone, 90);
    EXPECT_EQ(s.out, success("Disable LD power saving schedule "));
    EXPECT_EQ(model().powerSaveWindowInterval, 2);
    EXPECT_EQ(model().powerSaveWindowStart, 90);
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(get(TOKEN_DISABLELDPSTIME).out, "\n Adapter 0: Power savings disabled time : 1:30 \n");

    startPreset("default", [](ControllerModel& c) { c.mfgPowerSaving = 0xFF; });
    EXPECT_EQ(run(kSet, TOKEN_DISABLELDPS, 2, kNone, 90).out,
              "Failed to schedule disable power savings on the adapter.\n");
    startPreset("default", [](ControllerModel& c) { c.mfgPowerSaving = 0x40; });
    // The defaults would allow the window this time, so only the failed read can stop it. The
    // firmware's 3 is replaced by 0xFFFFFFFF, and the general failure line is not added.
    failWith(kDcmdCtrlGetMfgDefaults, 3);
    Outcome failed = run(kSet, TOKEN_DISABLELDPS, 2, kNone, 90);
    EXPECT_EQ(failed.out, "\nFailed to read MFC default data from adapter\n");
    EXPECT_EQ(failed.result, 0xFFFFFFFFu);
    EXPECT_EQ(writes(), 0u);
}

// The tuning pair's second byte counts ordered I/Os in tens, or for OEM 2
// drive latency in steps of 25 ms.
TEST_F(AdpPropertyCpTest, PerformanceModeByOem) {
    // Reads one mode's pair from the tuning bytes: mode 0 is at 0 and 1, mode 1 at 2 and 3. The
    // cast to uint8_t keeps a byte above 127 from turning negative where the element type is
    // signed.
    auto tuning = [](const ControllerModel& c, size_t mode) {
        return std::pair<int, int>(static_cast<uint8_t>(c.perfTuning.at(2 * mode)),
                                   static_cast<uint8_t>(c.perfTuning.at(2 * mode + 1)));
    };
    startPreset("default", [](ControllerModel& c) { c.perfTuningSupported = true; });
    // Flush lines and ordered I/Os are left at kNone, so only the mode may change. The marker must
    // not be stored as a tuning value: the pair stays (0, 0) and does not become (255, ...).
    EXPECT_EQ(run(kSet, TOKEN_PERFMODE, 1).out, success("Perf Mode :  1"));
    EXPECT_EQ(model().perfMode, 1);
    EXPECT_EQ(tuning(model(), 1), std::make_pair(0, 0)) << "the mode alone";
    EXPECT_EQ(get(TOKEN_PERFMODE).out, "Perf Tuned Mode : Least Latency\n");

    // 20 ordered I/Os are stored as 20 / 10 = 2 and multiplied back to 20 for display; the flush
    // lines are stored as given.
    Outcome ios = run(kSet, TOKEN_PERFMODE, 1, 10, 20);
    EXPECT_EQ(ios.out, success("Perf Mode :  1 Max Flush Lines :  10 , Number of Order IOs : 20 \n"));
    EXPECT_EQ(tuning(model(), 1), std::make_pair(10, 2));
    EXPECT_EQ(writes(), 2u);
    EXPECT_EQ(get(TOKEN_PERFMODEVALUES).out,
              "Perf Tuned Mode : 0,  Max Flush lines = 0,  Number Order IOs  = 0\n"
              "Perf Tuned Mode : 1,  Max Flush lines = 10,  Number Order IOs  = 20\n");
    // A latency is not accepted on this OEM, even with valid flush lines beside it. The count
    // stays at 2, the two accepted sets above, so nothing was written for this one.
    EXPECT_EQ(run(kSet, TOKEN_PERFMODE, 0, 10, kNone, 50).out, "maxPDLatency is an Invalid option\n");
    EXPECT_EQ(writes(), 2u);

    // From here the second byte is a latency, and the two options change places: ordered I/Os are
    // refused and a latency is accepted.
    startPreset("default", [](ControllerModel& c) {
        c.perfTuningSupported = true;
        c.oemId = 2;
    });
    EXPECT_EQ(run(kSet, TOKEN_PERFMODE, 1, 10, 20).out, "numOrderIOs is an Invalid option\n");
    EXPECT_EQ(writes(), 0u);
    // 50 ms is stored as 50 / 25 = 2. The same stored 2 stood for 20 ordered I/Os on the other
    // OEM, so the byte means nothing without the OEM id.
    Outcome latency = run(kSet, TOKEN_PERFMODE, 0, 8, kNone, 50);
    EXPECT_EQ(latency.out, success("Perf Mode :  0 Max Flush Lines :  8 , Max PD I/O Latency(ms) : 50 \n"));
    EXPECT_EQ(tuning(model(), 0), std::make_pair(8, 2));
    EXPECT_EQ(get(TOKEN_PERFMODE).out, "Perf Tuned Mode : Best IOPS\n");
    EXPECT_EQ(get(TOKEN_PERFMODEVALUES).out,
              "Perf Tuned Mode : 0,  Max Flush lines = 8,  Max PD I/O Latency(ms) = 50\n"
              "Perf Tuned Mode : 1,  Max Flush lines = 0,  Max PD I/O Latency(ms) = 0\n");
}

TEST_F(AdpPropertyCpTest, WriteBackPossibleNow) {
    // reason is the line expected before the verdict; a case that has none expects write back to
    // be possible.
    struct Case {
        const char* why;
        std::function<void(ControllerModel&)> fixture;
        const char* reason;
    };
    // An entry of type 0 is reported as no battery, but an empty battery list makes the status
    // read itself fail and gives a different message. The status bits tried are 10 for
    // replacement, 11 for low capacity, 6 for an active learn cycle, and 5 with 12 for one that is
    // requested but periodic.
    const Case cases[] = {
        {"healthy battery", nullptr, ""},
        {"no battery type", [](ControllerModel& c) { c.batteries.at(0).type = 0; }, "No battery present\n"},
        {"no battery at all", [](ControllerModel& c) { c.batteries.clear(); },
         "Adapter 0: Get BBU Status Failed.\n"},
        {"replace", [](ControllerModel& c) { c.batteries.at(0).status = 1u << 10; },
         "Battery needs replacement\n"},
        {"capacity low", [](ControllerModel& c) { c.batteries.at(0).status = 1u << 11; },
         "Battery capacity is below the threshold value\n"},
        {"learning",
         [](ControllerModel& c) {
             // The type matters as much as the bit: an active learn cycle blocks write back for
             // type 1, while the last case sets the same bit 6 with type 2 and write back stays
             // possible.
             c.batteries.at(0).type = 1;
             c.batteries.at(0).status = 1u << 6;
         },
         "Learn cycle is active currently\n"},
        {"learn requested, periodic",
         [](ControllerModel& c) {
             // A requested learn cycle together with the periodic bit does not block write back;
             // only the running one above does.
             c.batteries.at(0).type = 1;
             c.batteries.at(0).status = (1u << 5) | (1u << 12);
         },
         ""},
        {"reconstruction running", [](ControllerModel& c) { c.virtualDrives.back().reconRunning = true; },
         "Reconstruction is in progress\n"},
        {"a BBU does not learn",
         [](ControllerModel& c) {
             c.batteries.at(0).type = 2;
             c.batteries.at(0).status = 1u << 6;
         },
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        startPreset("default", k.fixture);
        Outcome o = get(TOKEN_WBSUPPORT);
        const std::string verdict = *k.reason == '\0' ? "\nAdapter 0: Write Back is possible now\n"
                                                      : "\nAdapter 0: Write Back is not possible now\n";
        EXPECT_EQ(o.out, k.reason + verdict);
        // "Not possible" is a valid answer to the question, so the run succeeds in either case.
        EXPECT_EQ(o.result, 0u);
    }
    startPreset("default");
    // A battery that is present but whose status cannot be read gives the same text as no battery
    // at all, and write back is then taken as not possible.
    failWith(kDcmdBbuGetStatus, 3);
    EXPECT_EQ(get(TOKEN_WBSUPPORT).out,
              "Adapter 0: Get BBU Status Failed.\n\nAdapter 0: Write Back is not possible now\n");
}

// ---- Real runs ----

class AdpPropertyRun : public vxtest::TempDirTest {
protected:
    // Every tool process of a test gets the same state file through its environment. That file is
    // what carries a change from one run to the next, since the processes share no memory.
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }
    // Writes the default host to the state file, after applying any "name=value" fields to
    // controller 0. It has to come before the first tool() call. A failed ASSERT leaves only this
    // function, so the test body itself would go on.
    void save(const std::vector<std::string>& fields = {}) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        std::string why;
        if (!fields.empty()) {
            ASSERT_TRUE(sim::SimEntityKinds::find("controller")->set(s, "0", fields, false, why)) << why;
        }
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, why)) << why;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

// A carriage return followed by 37 spaces blanks whatever stands on the current line. The tool
// prints this before the first row, so a comparison of its full output has to begin with it.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";
const std::string kParseFailed = "Failed to parse command. Use -h option for usage.\n";

TEST_F(AdpPropertyRun, AChangeHoldsForTheNextRun) {
    save();
    // 100 is the highest rate the parser takes; 101 is refused in the exit code test below.
    auto s = tool({"-AdpSetProp", "RebuildRate", "100", "-a0"});
    EXPECT_EQ(s.out, kClearLine + "Adapter 0: Set rebuild rate to 100% success.\n\nExit Code: 0x00\n");
    EXPECT_EQ(s.status, 0);
    auto g = tool({"-AdpGetProp", "RebuildRate", "-a0"});
    EXPECT_EQ(g.out, kClearLine + "Adapter 0: Rebuild Rate = 100%\n\nExit Code: 0x00\n");

    // The percent sign is an argument of its own here, and the parser has to take it as part of
    // the value.
    auto percent = tool({"-AdpSetProp", "DefaultSnapshotSpace", "25", "%", "-a0"});
    EXPECT_EQ(percent.status, 0) << percent.out;
    EXPECT_NE(
        tool({"-AdpGetProp", "DefaultSnapshotSpace", "-a0"}).out.find("Default Snapshot space is 25 percent"),
        std::string::npos);
}

// PI is switched off in the saved host so that a well-formed EnblPI command gets past the parser
// and is refused by the processor.
TEST_F(AdpPropertyRun, ExitCodes) {
    save({"cap.pi=off"});
    struct Case {
        std::vector<std::string> args;
        std::string tail;
        int status;
    };
    // Parser errors and processor refusals both end in exit code 1; the processor's 0xFFFFFFFF is
    // not shown as such. The cache bypass row prints "Not Supported" and still exits with 0, in
    // line with its result in the in-process test.
    const Case cases[] = {
        {{"-AdpSetProp", "RebuildRate", "101", "-a0"}, kParseFailed + "\nExit Code: 0x01\n", 1},
        {{"-AdpSetProp", "CoercionMode", "3", "-a0"}, kParseFailed + "\nExit Code: 0x01\n", 1},
        {{"-AdpSetProp", "EnblPI", "1", "-a0"},
         "Adapter 0: PI is not supported.\n" + kSetFailed + "\nExit Code: 0x01\n",
         1},
        {{"-AdpSetProp", "DsblCacheBypass", "1", "-a0"}, "Not Supported\n\nExit Code: 0x00\n", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args[1] + " " + k.args[2]);
        auto r = tool(k.args);
        // Checked first because a shorter output would make the subtraction below wrap around, and
        // substr() would then throw instead of showing the output.
        ASSERT_GE(r.out.size(), k.tail.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - k.tail.size()), k.tail);
        EXPECT_EQ(r.status, k.status);
    }
}

}  // namespace
