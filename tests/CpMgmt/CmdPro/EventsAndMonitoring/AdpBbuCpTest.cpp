// The battery command end to end on the simulated host: the state the
// status bits decide, the status printout of each battery type, capacity,
// charge time and design data, the mode list, the module actions and the
// gas-gauge words, each compared with the documented text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h"
#include "CpMgmt/CmdPro/InProcessToolRun.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"

namespace {

using State = AdpBbuCp::BatteryState;

// Tests the battery command at two levels. Two table tests call the state decision and the minutes
// text directly; the others set up the simulated battery, run the tool and compare its text and
// exit code. Bit words are built from bit numbers, and the same word serves both as the model's
// status and as the input for the expected status lines. The battery accessor refers to the live
// model, so a change made between two runs shows in the second, until a preset is installed again.
constexpr uint32_t bitsOf(std::initializer_list<unsigned> bits) {
    uint32_t m = 0;
    // Bits 3 and 11, for example, give 0x8 | 0x800 = 0x808. Bit numbers must stay below 32, the
    // width of the word.
    for (unsigned b : bits) m |= 1u << b;
    return m;
}

// The fifteen status-bit lines, as the printout words them.
std::string statusLines(uint32_t f) {
    auto yes = [f](unsigned b) { return std::string((f >> b) & 1u ? "Yes" : "No"); };
    auto on = [f](unsigned b, const char* set, const char* clear) {
        return std::string((f >> b) & 1u ? set : clear);
    };
    // The lines do not follow bit order: bit 0 comes eighth. Bits 3, 4 and 16 have no line here,
    // so 0x808 turns only the capacity line to Yes, and bit 3 shows in the separate charging line.
    // The tab and the uneven spacing belong to the expected text.
    return "  Voltage                                 : " + on(1, "Low", "OK") +
           "\n  Temperature                             : " + on(2, "High", "OK") +
           "\n  Learn Cycle Requested\t                  : " + yes(5) +
           "\n  Learn Cycle Active                      : " + yes(6) +
           "\n  Learn Cycle Status                      : " + on(7, "Failed", "OK") +
           "\n  Learn Cycle Timeout                     : " + yes(8) +
           "\n  I2c Errors Detected                     : " + yes(9) +
           "\n  Battery Pack Missing                    : " + yes(0) +
           "\n  Battery Replacement required            : " + yes(10) +
           "\n  Remaining Capacity Low                  : " + yes(11) +
           "\n  Periodic Learn Required                 : " + yes(12) +
           "\n  Transparent Learn                       : " + yes(13) +
           "\n  No space to cache offload               : " + yes(14) +
           "\n  Pack is about to fail & should be replaced : " + yes(15) +
           "\n  Module microcode update required        : " + yes(17) + "\n";
}

// Calls the decision function directly, without a host, so each row depends on nothing but the
// type, the bits and the controller's word on presence.
TEST(BbuBatteryState, StatusBitsDecideTheStateInOrder) {
    struct Case {
        const char* name;
        uint8_t type;
        uint32_t bits;
        bool present;
        State state;
    };
    // Several rows set two bits to fix which one wins. Bit 0 beats learning (6) and transparent
    // learn (13); bit 13 turns learning into Optimal; bit 5 turns a replacement request (10) from
    // Failed into NeedsManualLearn. Which bits count depends on the type: bits 2 and 12 leave type
    // 1 Optimal, and bit 11 alone makes type 2 Unknown, but together with bit 15 it is
    // AboutToFail. Type 7 is Unknown with no bits set, yet still reports learning.
    const Case cases[] = {
        {"controller says no battery", 1, 0, false, State::Missing},
        {"pack missing wins", 1, bitsOf({0, 6, 13}), true, State::Missing},
        {"type 0", 0, 0, true, State::Missing},
        {"healthy Ravel", 1, bitsOf({2, 12}), true, State::Optimal},
        {"type 2 capacity low only", 2, bitsOf({11}), true, State::Unknown},
        {"transparent learn", 1, bitsOf({6, 13}), true, State::Optimal},
        {"learning", 1, bitsOf({6}), true, State::Learning},
        {"charging with capacity low", 1, bitsOf({3, 11}), true, State::Charging},
        {"voltage low, not charging", 1, bitsOf({1}), true, State::Failed},
        {"replace without a learn request", 4, bitsOf({10}), true, State::Failed},
        {"replace with a learn request", 4, bitsOf({10, 5}), true, State::NeedsManualLearn},
        {"no offload space", 6, bitsOf({14}), true, State::Failed},
        {"microcode", 6, bitsOf({17}), true, State::FirmwareCorrupted},
        {"about to fail", 2, bitsOf({11, 15}), true, State::AboutToFail},
        {"communication", 6, bitsOf({9}), true, State::CommunicationFailure},
        {"type 3 reads as type 1", 3, bitsOf({4}), true, State::Unknown},
        {"type 3 healthy", 3, bitsOf({12}), true, State::Optimal},
        {"type 7: no mask, the later rules", 7, 0, true, State::Unknown},
        {"type 7 learning", 7, bitsOf({6}), true, State::Learning},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(AdpBbuCp::batteryState(k.type, k.bits, k.present), k.state);
    }
}

TEST(BbuMinutes, DaysHoursAndMinutesEachOnlyWhenNonZero) {
    struct Case {
        uint16_t minutes;
        const char* text;
    };
    // 1505 minutes are 1440 + 60 + 5, one of each unit. An exact day keeps its trailing comma and
    // space because the smaller parts are left out, and 0 adds nothing at all.
    for (const Case& k : {Case{1505, "1 Day, 1 Hour, 5 Min."}, Case{1440, "1 Day, "},
                          Case{61, "1 Hour, 1 Min."}, Case{0, ""}}) {
        SCOPED_TRACE(k.minutes);
        // The buffer starts with a letter to show that the function appends; if it overwrote, the
        // letter would be lost.
        char text[50] = "x";
        AdpBbuCp::appendMinutes(k.minutes, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string("x") + k.text);
    }
}

class BbuRun : public vxtest::InProcessToolRunTest {
protected:
    // Every test starts from the same controller, whatever the one before it did to the battery.
    void SetUp() override { installPreset("default"); }
    // Looks the battery up on each call, so after a new preset is installed a further call reaches
    // the new model.
    sim::BatteryModel& battery() { return model().batteries.at(0); }
    std::string ok(const std::string& text) const { return clearLine() + text + exitLine(0); }
    // The code defaults to 1, the exit of a failure that does not pass on a firmware status.
    std::string failed(const std::string& text, uint32_t code = 1) const {
        return clearLine() + text + exitLine(code);
    }
    // A firmware status as the result: its description before the exit code.
    std::string failedWith(const std::string& text, const std::string& description, uint32_t code) const {
        // The description strings given by the callers carry their own line breaks and trailing
        // spaces, which are part of the match.
        return clearLine() + text + "\nFW error description: " + description + exitLine(code);
    }
    // A type 5 module that takes modes 1 to 3, in mode 2.
    void moduleWithModes() {
        sim::BatteryModel& b = battery();
        b.type = 5;
        b.modesSupported = true;
        // The four lists run in parallel. Mode 2 is the second entry in each: 24 hours, life 5 and
        // transparent 1, printed as 24+ hours with a transparent learn cycle and best service
        // life. Life 3 reads as balanced and 1 as moderate.
        b.modes = {1, 2, 3};
        b.modeHours = {12, 24, 48};
        b.modeLife = {3, 5, 1};
        b.modeTransparent = {0, 1, 0};
        b.mode = 2;
    }
};

TEST_F(BbuRun, RavelStatusPrintsReadingsStateFlagsGasGaugeAndChargeData) {
    sim::BatteryModel& b = battery();
    b.type = 1;
    b.voltage = 4012;
    // A negative current checks that the reading is printed as a signed number.
    b.current = -150;
    b.temperature = 31;
    // Bit 3 means charging and bit 11 low capacity; together they give the state
    // Degraded(Charging), and bit 3 also sets the charging line.
    b.status = bitsOf({3, 11});
    // Two bits are set, 5 and 7, so two of the nine gauge lines read Yes.
    b.gasGaugeStatus = 0x00A0;  // fully charged, initialized
    b.relativeCharge = 87;
    b.chargerState = 2;
    b.chargerControl = 3;
    b.chargingCurrent = 120;
    b.absoluteCharge = 80;
    b.maxError = 2;
    auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(r.out,
              ok("BBU status for Adapter: 0\n\nBatteryType: Ravel\n"
                 "Voltage: 4012 mV\nCurrent: -150 mA\nTemperature: 31 C\n"
                 "Battery State: Degraded(Charging)\n"
                 "BBU Firmware Status:\n\n  Charging Status              : Charging\n" +
                 statusLines(bitsOf({3, 11})) +
                 "\n\nGasGuageStatus:\n  Fully Discharged        : No\n  Fully Charged           : Yes\n"
                 "  Discharging             : No\n  Initialized             : Yes\n"
                 "  Remaining Time Alarm    : No\n  Discharge Terminated    : No\n"
                 "  Over Temperature        : No\n  Charging Terminated     : No\n"
                 "  Over Charged            : No\n"
                 "  Relative State of Charge: 87 %\n  Charger System State: 2\n  Charger System Ctrl: 3\n"
                 "  Charging current: 120 mA\n  Absolute state of charge: 80 %\n  Max Error: 2 %\n"));
}

// What follows the status-bit lines for each type.
TEST_F(BbuRun, EachTypeEndsWithItsOwnGaugeAndChargeLines) {
    struct Case {
        const char* name;
        void (*setup)(sim::BatteryModel&);
        std::string typeLine;
        // The part of the printout after the status-bit lines; what comes before is the same for
        // every case except the type line.
        std::string tail;
    };
    const Case cases[] = {
        {"type 2",
         [](sim::BatteryModel& b) {
             b.type = 2;
             b.relativeCharge = 90;
             // Charger state 1 is worded Complete; the next case uses 7, which has no word and
             // reads Unknown.
             b.chargerState = 1;
             b.remainingCapacity = 900;
             b.fullCapacity = 1000;
             b.healthGood = false;
         },
         "BatteryType: BBU\n",
         "\n\nGasGuageStatus:\n  Fully Discharged        : No\n  Fully Charged           : No\n"
         "  Discharging             : No\n  Initialized             : No\n  Remaining Time Alarm    : No\n"
         "  Discharge Terminated    : No\n  Over Temperature        : No\n  Charging Terminated     : No\n"
         "  Over Charged            : No\n"
         "Relative State of Charge: 90 %\nCharger Status: Complete\nRemaining Capacity: 900 mAh\n"
         "Full Charge Capacity: 1000 mAh\nisSOHGood: No\n"},
        {"type 2 variant",
         [](sim::BatteryModel& b) {
             b.type = 2;
             // A variant prints the gauge word raw in hexadecimal instead of the nine decoded
             // lines. For type 2 the type line stays BBU even though a device name is set.
             b.typeDetail = 1;
             b.deviceName = "VXB-2V";
             b.gasGaugeStatus = 0x1234;
             b.chargerState = 7;
             b.healthGood = true;
         },
         "BatteryType: BBU\n",
         "\nBBU GasGauge Status: 0x1234 \n"
         "Relative State of Charge: 0 %\nCharger Status: Unknown\nRemaining Capacity: 0 mAh\n"
         "Full Charge Capacity: 0 mAh\nisSOHGood: Yes\n"},
        {"type 5 variant",
         [](sim::BatteryModel& b) {
             b.type = 5;
             b.typeDetail = 1;
             b.deviceName = "VXB-08";
             // Expected as 0x00ff: padded to four digits, in lower case.
             b.gasGaugeStatus = 0x00ff;
             b.relativeCharge = 50;
         },
         "BatteryType: VXB-08\n",
         "\nBBU GasGauge Status: 0x00ff \n"
         "  Relative State of Charge: 50 %\n  Charger System State: 0\n  Charger System Ctrl: 0\n"
         "  Charging current: 0 mA\n  Absolute state of charge: 0 %\n  Max Error: 0 %\n"},
        {"type 6",
         [](sim::BatteryModel& b) {
             b.type = 6;
             b.deviceName = "VXP-01";
             // 0x0110 is printed as 272 J. The gauge word 0x0510 was not set here: it shows the
             // capacitance 5 in its high byte and the low byte 0x10 of this capacity in its low
             // byte. The reserve space 0x20 is printed as 32.
             b.designCapacity = 0x0110;
             b.capacitance = 5;
             b.reserveSpace = 0x20;
         },
         "BatteryType: VXP-01\n",
         "\nBBU GasGauge Status: 0x0510 \n"
         "  Pack energy             : 272 J \n  Capacitance             : 5 \n  Remaining reserve space : 32 \n\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new preset for each case, so that readings set by one do not show up in the next one's
        // zeros.
        installPreset("default", [&k](sim::ControllerModel& c) { k.setup(c.batteries.at(0)); });
        auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
        // The zero readings, the Optimal state and statusLines(0) hold because no setup touches
        // the voltage, current, temperature or status.
        EXPECT_EQ(r.out, ok("BBU status for Adapter: 0\n\n" + k.typeLine +
                            "Voltage: 0 mV\nCurrent: 0 mA\nTemperature: 0 C\nBattery State: Optimal\n"
                            "BBU Firmware Status:\n\n  Charging Status              : None\n" +
                            statusLines(0) + k.tail));
    }
}

// Types 0 to 5 are named (type 5 only without a variant); the others go by
// the module's device name.
TEST_F(BbuRun, TheTypeLineNamesTheTypeOrTheDevice) {
    struct Case {
        uint8_t type;
        uint8_t detail;
        // How the output must begin. When it includes the exit line, it covers the whole printout.
        std::string start;
    };
    const std::string header = "BBU status for Adapter: 0\n\n";
    // Types 0 and 7 end right after the state line, because Missing and Unknown leave out the
    // readings. For the others it is enough to see that the voltage follows the type line. VXB-200
    // is the device name the preset's module carries.
    const Case cases[] = {
        {0, 0, header + "BatteryType: No Battery\nBattery State: Missing\n" + exitLine(0)},
        {3, 0, header + "BatteryType: Q-Legacy\nVoltage: 0 mV\n"},
        {4, 0, header + "BatteryType: RavelT3\nVoltage: 0 mV\n"},
        {5, 0, header + "BatteryType: Ravel08\nVoltage: 0 mV\n"},
        {7, 0, header + "BatteryType: VXB-200\nBattery State: Unknown\n" + exitLine(0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        battery().type = k.type;
        battery().typeDetail = k.detail;
        auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
        // Cuts the output to the length of the expected start, so nothing after it is compared.
        EXPECT_EQ(r.out.substr(0, clearLine().size() + k.start.size()), clearLine() + k.start);
    }
}

TEST_F(BbuRun, TheDesignModeLineNamesTheModuleCurrentMode) {
    moduleWithModes();
    auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    // The search text spans the lines around the mode, which fixes its place between the battery
    // state and the firmware status.
    EXPECT_NE(r.out.find(
                  "Battery State: Optimal\n"
                  "Design Mode  : 24+ Hrs retention with a transparent learn cycle and best service life.\n\n"
                  "BBU Firmware Status:"),
              std::string::npos)
        << r.out;
    battery().mode = 9;  // not in the list: no line
    r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(r.out.find("Design Mode"), std::string::npos);
}

TEST_F(BbuRun, MissingAndUnknownStatesEndThePrintoutEarly) {
    battery().type = 2;
    // Bit 11 alone makes a type 2 battery Unknown, and no readings or status lines follow.
    battery().status = bitsOf({11});
    auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(r.out, ok("BBU status for Adapter: 0\n\nBatteryType: BBU\nBattery State: Unknown\n"));

    // The controller's own word that no battery can be present wins over
    // what the module reports.
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetInfo, [](sim::FwRequest& q) -> uint8_t {
        // The built-in handler fills the reply first, and one bit is changed afterwards; the other
        // way round the handler would overwrite the change.
        const uint8_t status = sim::SimFirmware::builtIn(kDcmdCtrlGetInfo)(q);
        // Clears the lowest bit of byte 1456 and leaves the other seven. A request shorter than
        // 1457 bytes has no such byte and must not be written to.
        if (q.length > 1456) q.data[1456] &= 0xFE;
        return status;
    });
    // With status 0 this battery would be Optimal, so Missing can come only from the changed
    // controller information.
    battery().status = 0;
    r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(r.out, ok("BBU status for Adapter: 0\n\nBatteryType: BBU\nBattery State: Missing\n"));
}

TEST_F(BbuRun, FailedReadsReportTheirStepAndEndWithTheStatus) {
    failOnce(kDcmdBbuGetStatus, 0x22);  // the type read
    // A fault armed once is used up by one read. The run reads the status twice, first for the
    // type, so a second one is needed for the status step itself to fail.
    failOnce(kDcmdBbuGetStatus, 0x22);
    auto r = run({"-AdpBbuCmd", "-a0"});
    // The firmware status 0x22 becomes the exit code. Without an option the command would go on to
    // the other parts, but it ends here.
    EXPECT_EQ(r.out, failedWith("Adapter 0: Get BBU Status Failed.\n",
                                "\n The required hardware component is not present.  \n", 0x22))
        << "nothing after the status step";

    failOnce(kDcmdBbuGetCapacityInfo, 0x04);
    r = run({"-AdpBbuCmd", "-GetBbuCapacityInfo", "-a0"});
    EXPECT_EQ(r.out, failedWith("Adapter 0: Get BBU Capacity Info Failed.\n",
                                "\n Please check the configuration and retry the operation.  \n", 0x04));

    failOnce(kDcmdBbuGetDesignInfo, 0x04);
    r = run({"-AdpBbuCmd", "-GetBbuDesignInfo", "-a0"});
    // The same firmware status as for the capacity read, but a failed design read ends with 1 and
    // prints no description.
    EXPECT_EQ(r.out, failed("Adapter 0: Get BBU Design Info Failed.\n"));
}

TEST_F(BbuRun, EverythingShowsEachPartInOrderAndLeavesCapacityOutForType6) {
    // Without a further option the command prints every part one after the other.
    auto r = run({"-AdpBbuCmd", "-a0"});
    const size_t status = r.out.find("BBU status for Adapter: 0");
    const size_t charge = r.out.find("  Battery backup charge time : 48 hours\n");
    const size_t capacity = r.out.find("\nBBU Capacity Info for Adapter: 0\n");
    const size_t design = r.out.find("\nBBU Design Info for Adapter: 0\n");
    const size_t properties = r.out.find("\nBBU Properties for Adapter: 0\n");
    ASSERT_NE(properties, std::string::npos) << r.out;
    // The chain also proves that every part was found: a failed search gives npos, the largest
    // value, which cannot be smaller than the position of the properties.
    EXPECT_TRUE(status < charge && charge < capacity && capacity < design && design < properties) << r.out;
    EXPECT_EQ(r.exitCode, 0u);

    battery().type = 6;
    r = run({"-AdpBbuCmd", "-a0"});
    EXPECT_EQ(r.out.find("BBU Capacity Info"), std::string::npos) << r.out;
    // Leaving the capacity out must not end the run; the later parts still follow.
    EXPECT_NE(r.out.find("BBU Properties for Adapter"), std::string::npos) << r.out;
}

TEST_F(BbuRun, CapacityTimesAndAlarms) {
    sim::BatteryModel& b = battery();
    b.relativeCharge = 95;
    b.absoluteCharge = 90;
    b.remainingCapacity = 1100;
    b.fullCapacity = 1200;
    // 0xFFFF is not a time: it prints a sentence instead of minutes. The 0 below it prints no time
    // at all, and 1505 is split into a day, an hour and 5 minutes.
    b.runTimeToEmpty = 0xFFFF;
    b.averageTimeToEmpty = 0;
    b.averageTimeToFull = 1505;
    b.cycleCount = 12;
    b.maxError = 3;
    b.capacityAlarm = 100;
    b.timeAlarm = 10;
    auto r = run({"-AdpBbuCmd", "-GetBbuCapacityInfo", "-a0"});
    EXPECT_EQ(r.out,
              ok("\nBBU Capacity Info for Adapter: 0\n\n  Relative State of Charge: 95 %\n"
                 "  Absolute State of charge: 90 %\n  Remaining Capacity: 1100 mAh\n"
                 "  Full Charge Capacity: 1200 mAh\n"
                 "  Run time to empty: Battery is not being charged.  \n"
                 "  Average time to empty:  \n"
                 "  Estimated Time to full recharge: 1 Day, 1 Hour, 5 Min. \n  Cycle Count: 12\n"
                 "Max Error = 3 %\nRemaining Capacity Alarm = 100 mAh\nRemining Time Alarm = 10 Min\n"));

    // OEM 6 has no recharge time to give while it is 0; type 5 has no alarms.
    b.averageTimeToFull = 0;
    b.type = 5;
    model().oemId = 6;
    r = run({"-AdpBbuCmd", "-GetBbuCapacityInfo", "-a0"});
    // The exit line directly after the cycle count shows that no alarm lines were printed.
    EXPECT_NE(r.out.find("  Estimated Time to full recharge: N/A  \n  Cycle Count: 12\n" + exitLine(0)),
              std::string::npos)
        << r.out;
}

TEST_F(BbuRun, BackupChargeTimeLine) {
    struct Case {
        uint8_t hours;
        uint32_t oem;
        const char* line;
    };
    // The plus sign appears only above 48 hours: 49 prints "48 hours +" and 48 prints "48 hours".
    // Zero hours reads N/A for OEM 6 and "0 hours" for OEM 0.
    for (const Case& k :
         {Case{49, 0, "48 hours +"}, Case{48, 0, "48 hours"}, Case{0, 6, "N/A"}, Case{0, 0, "0 hours"}}) {
        SCOPED_TRACE(k.line);
        battery().backupHours = k.hours;
        model().oemId = k.oem;
        auto r = run({"-AdpBbuCmd", "-a0"});
        // Including the start of the capacity part pins the end of the line; otherwise "48 hours"
        // would also match "48 hours +".
        EXPECT_NE(r.out.find(std::string("  Battery backup charge time : ") + k.line + "\n\nBBU Capacity"),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(BbuRun, DesignDataOfABatteryAndOfACapacitorModule) {
    sim::BatteryModel& b = battery();
    b.madeYear = 2010;
    b.madeMonth = 5;
    b.madeDay = 5;
    b.designCapacity = 1215;
    b.designVoltage = 3700;
    b.standardInfo = 33;
    b.serialNumber = 4711;
    b.packConfiguration = 0x2a;
    // With all 12 bytes used there is no room for a terminator, so the printout must stop at the
    // field's length and not run into what follows.
    b.manufacturer = "VXCELLS-MAKE";  // fills its 12 bytes
    b.deviceName = "VXB-200";
    b.chemistry = "LION";
    b.fru = "FRU00042";
    b.appData = 7;
    // Appears twice in the printout, as the firmware version and as the module version.
    model().moduleFwVersion = "2.05.00";
    auto r = run({"-AdpBbuCmd", "-GetBbuDesignInfo", "-a0"});
    EXPECT_EQ(r.out, ok("\nBBU Design Info for Adapter: 0\n\n  Date of Manufacture: 05/05, 2010\n"
                        "  Design Capacity: 1215 mAh\n  Design Voltage: 3700 mV\n  Specification Info: 33\n"
                        "  Serial Number: 4711\n  Pack Stat Configuration: 0x002a\n"
                        "  Manufacture Name: VXCELLS-MAKE\n  Firmware Version   : 2.05.00\n"
                        "  Device Name: VXB-200\n  Device Chemistry: LION\n  Battery FRU: FRU00042\n"
                        "Module Version = 2.05.00\n  Transparent Learn = 0\n  App Data = 7\n"));

    // The capacitor module has its own layout: most lines lose their indent, the capacity is in
    // joules, the specification and pack configuration lines are gone, and a second FRU line is
    // added.
    b.type = 6;
    b.transparentLearn = true;
    // The failed FRU read costs only these two texts; the run goes on and still exits with 0.
    failOnce(kDcmdCtrlGetBatteryFru, 0x0C);  // the FRU texts fall back to N/A
    r = run({"-AdpBbuCmd", "-GetBbuDesignInfo", "-a0"});
    EXPECT_EQ(r.out, ok("\nBBU Design Info for Adapter: 0\n\nDate of Manufacture: 05/05, 2010\n"
                        "Design Capacity: 1215 J\nDesign Voltage: 3700 mV\nSerial Number: 4711\n"
                        "Manufacture Name: VXCELLS-MAKE\nFirmware Version   : 2.05.00\nDevice Name: VXB-200\n"
                        "Device Chemistry: LION\nBattery FRU: N/A\nPelta FRU: N/A\n"
                        "Module Version = 2.05.00\n  Transparent Learn = 1\n  App Data = 7\n"));
}

TEST_F(BbuRun, ModeListShowsEachEntryInOrder) {
    moduleWithModes();
    // Mode 0 is not among the listed modes 1 to 3, so the current mode reads as undefined, while
    // the list itself is still printed in full.
    battery().mode = 0;
    auto r = run({"-AdpBbuCmd", "-getBbumodes", "-a0"});
    EXPECT_EQ(r.out,
              ok("Undefined BBU Modes.\n"
                 "   12+ Hrs retention with a non-transparent learn cycle and balanced service life.\n"
                 "   24+ Hrs retention with a transparent learn cycle and best service life.\n"
                 "   48+ Hrs retention with a non-transparent learn cycle and moderate service life.\n"));

    // The line about the current mode comes first even when the list cannot be read; the run then
    // ends with the firmware's status 2.
    battery().modesSupported = false;
    r = run({"-AdpBbuCmd", "-getBbumodes", "-a0"});
    EXPECT_EQ(r.out, failedWith("Undefined BBU Modes.\nAdapter 0: BBU Mode Information not available.\n",
                                "\n The requested command is invalid.  \n", 2));
}

// A list of 40 modes asks for a length that does not fit 8 bits: what was
// read is listed, and nothing past it.
TEST_F(BbuRun, AModeListLongerThanItsReadIsListedAsFarAsRead) {
    moduleWithModes();
    battery().modes.clear();
    for (uint32_t m = 1; m <= 40; ++m) battery().modes.push_back(m);
    // The current mode is the last of the 40 entries, far behind the part of the list that gets
    // read.
    battery().mode = 40;
    auto r = run({"-AdpBbuCmd", "-getBbumodes", "-a0"});
    size_t lines = 0;
    for (size_t at = r.out.find("Hrs retention"); at != std::string::npos;
         at = r.out.find("Hrs retention", at + 1))
        ++lines;
    // 39 x 8 + 12 is 324, and 324 - 256 leaves 68. The first 12 bytes already include one entry
    // and the other 56 hold 7 more, which makes 8.
    EXPECT_EQ(lines, 8u) << "(39 x 8 + 12) mod 256 = 68 bytes: 8 entries";
    r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(r.out.find("Design Mode"), std::string::npos) << "mode 40 lies past what was read";
}

TEST_F(BbuRun, ModuleActionsTellTheirNameAndTheModuleFollows) {
    auto r = run({"-AdpBbuCmd", "-BbuLearn", "-a0"});
    EXPECT_EQ(r.out, ok("Adapter 0: BBU Learn Succeeded.\n"));
    // The learn command changes the simulated module, not just the output, and that set bit is why
    // the second learn is refused.
    EXPECT_NE(battery().status & (1u << 6), 0u) << "learning";
    r = run({"-AdpBbuCmd", "-BbuLearn", "-a0"});
    EXPECT_EQ(r.out, failed("Adapter 0: BBU Learn Failed\n")) << "one learn cycle at a time";

    // Starts over with a module that is not learning.
    installPreset("default");
    r = run({"-AdpBbuCmd", "-BbuMfgSleep", "-a0"});
    EXPECT_EQ(r.out, ok("Adapter 0: BBU MFG Sleep Succeeded.\n"));
    // The sleep set by the previous run still holds, as both runs use the same simulated
    // controller.
    r = run({"-AdpBbuCmd", "-BbuMfgSeal", "-a0"});
    EXPECT_EQ(r.out, failed("Adapter 0: BBU MFG SEAL Failed\n")) << "an asleep module cannot be sealed";
    // The refused seal must leave the module's state as it was.
    EXPECT_EQ(battery().mfgState, static_cast<uint8_t>(sim::BatteryMfgState::Asleep));
}

TEST_F(BbuRun, GasGaugeWordsAtTheGivenOffset) {
    // 0x1C bytes make 0x1B the last offset, so the two bytes set next are the final word of the
    // memory.
    battery().gasGaugeMemory.assign(0x1C, 0);
    battery().gasGaugeMemory[0x1A] = 0x34;
    battery().gasGaugeMemory[0x1B] = 0x12;
    auto r = run({"-AdpBbuCmd", "-GetGGEEPData", "Offset", "0x1a", "NumBytes", "2", "-a0"});
    // The low byte comes first: 0x34 and 0x12 form 0x1234, which is 4660 in decimal.
    EXPECT_EQ(r.out, ok("Adapter #0\n\nData Received (in decimal) = 4660 \n"));
    const auto mbox = sent(kDcmdCtrlReadGasGauge);
    ASSERT_EQ(mbox.size(), 1u);
    // The mailbox carries 1, then the offset, then the number of bytes.
    EXPECT_EQ(mbox[0][0], 1u);
    EXPECT_EQ(mbox[0][1], 0x1Au);
    EXPECT_EQ(mbox[0][2], 2u);

    // A refused read shows 0 and ends with the firmware's status.
    r = run({"-AdpBbuCmd", "-GetGGEEPData", "Offset", "1FF", "NumBytes", "2", "-a0"});
    // The offset 1FF is taken as hexadecimal without a prefix, 511, well past the 28 bytes of
    // memory. The data line is still printed, with 0, before the failure.
    EXPECT_EQ(r.out, failedWith("Adapter #0\n\nData Received (in decimal) = 0 \n",
                                "\n The requested command has invalid arguments.  \n", 3));
}

}  // namespace
