// Every change the simulated controller makes at the tool's request leaves
// one event in its log, as real runs of the tool show it: a representative
// command of each family, and requests that are refused or change nothing,
// which log nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/model/SimModel.h"

namespace {

using sim::ControllerModel;
using sim::EventModel;
namespace Locale = sim::EventLocale;
namespace Setting = sim::SettingEvent;

// Measures what one tool run adds to the log: the state is saved, the events are counted, the tool
// runs, and whatever stands past the old count is the result. Each run starts from a new copy of
// its preset, so the rows of a table do not affect each other.
class ChangeEventRun : public vxtest::CommandRun {
protected:
    // Runs the tool on the preset, changed by `tweak`, and gives the events
    // the run logged, oldest first.
    std::vector<EventModel> run(const char* presetName, const std::function<void(ControllerModel&)>& tweak,
                                const std::vector<std::string>& line, int& status) {
        sim::HostState s = preset(presetName);
        // A null tweak makes an empty std::function, which would throw std::bad_function_call if
        // called. The tweak comes before save() because later changes to s would not be saved.
        if (tweak) tweak(s.controllers.at(0));
        save(s);
        // Counting after the save keeps events that the preset or the tweak put there out of the
        // result: with 3 events before and 4 after, only the one at index 3 is returned.
        const size_t before = load().controllers.at(0).events.size();
        status = tool(line).status;
        // One named copy supplies both iterators below; taking them from two load() calls could
        // pair iterators of different vectors.
        const std::vector<EventModel> events = load().controllers.at(0).events;
        // The minimum guards against a log that got shorter: with 5 events before and 3 after, the
        // range starts at the end and is empty instead of starting past it. The count finds new
        // events only while the log grows at its end.
        return {events.begin() + static_cast<std::ptrdiff_t>(std::min(before, events.size())), events.end()};
    }
};

// The tool's exit status, 89 in decimal, in the host link speed row. It goes with an accepted
// change: the row still expects its one event.
constexpr int kRebootNeeded = 0x59;

TEST_F(ChangeEventRun, EachAcceptedChangeLogsOneEvent) {
    const struct {
        const char* name;
        const char* preset;
        // Puts the controller where the command has something to change, such as a preserved cache
        // for VD 5 before -L5 discards it. Null leaves the preset as it is.
        std::function<void(ControllerModel&)> tweak;
        std::vector<std::string> line;
        int status;
        uint16_t code;
        uint16_t locale;
        // The whole text must match, numbers included. The number need not be the one on the
        // command line: -L0 in the SSD cache row is logged as VD 9.
        const char* description;
    } cases[] = {
        {"alarm",
         "default",
         nullptr,
         {"-AdpSetProp", "AlarmDsbl", "-a0"},
         0,
         Setting::kAlarmDisabled,
         Locale::kController,
         "Alarm disabled"},
        {"controller property",
         "default",
         nullptr,
         {"-AdpSetProp", "RebuildRate", "61", "-a0"},
         0,
         Setting::kPropertiesChanged,
         Locale::kController,
         "Controller properties changed"},
        {"boot drive",
         "default",
         nullptr,
         {"-AdpBootDrive", "-Set", "-L1", "-a0"},
         0,
         Setting::kBootDriveChanged,
         Locale::kController,
         "Boot drive set to VD 1"},
        {"BIOS",
         "default",
         nullptr,
         {"-AdpBIOS", "-Dsbl", "-a0"},
         0,
         Setting::kBiosChanged,
         Locale::kController,
         "BIOS settings changed"},
        {"consistency-check schedule",
         "default",
         nullptr,
         {"-AdpCcSched", "-SetDelay", "5", "-a0"},
         0,
         Setting::kCcScheduleChanged,
         Locale::kController,
         "Consistency check schedule changed"},
        {"patrol read",
         "default",
         nullptr,
         {"-AdpPR", "-SetDelay", "5", "-a0"},
         0,
         Setting::kPatrolReadSettings,
         Locale::kController,
         "Patrol Read settings changed"},
        {"date and time",
         "default",
         nullptr,
         {"-AdpSetTime", "20260315", "10:20:30", "-a0"},
         0,
         Setting::kTimeSet,
         Locale::kController,
         "Time set to 2026-03-15 10:20:30"},
        {"diagnostic",
         "default",
         nullptr,
         {"-AdpDiag", "20", "-a0"},
         0,
         Setting::kDiagnosticStarted,
         Locale::kController,
         "Diagnostic started for 20 seconds"},
        {"manufacturing defaults",
         "default",
         nullptr,
         {"-DirectPdMapping", "-Enbl", "-a0"},
         0,
         Setting::kMfgDefaultsChanged,
         Locale::kController,
         "Manufacturing defaults changed"},
        {"setting for the next start",
         "default",
         nullptr,
         {"-PhySetLinkSpeed", "-Phy1", "2", "-a0"},
         0,
         Setting::kRebootSettingChanged,
         Locale::kController,
         "Link speed of PHY 1 set to 2 for the next start"},
        {"host link speed",
         "default",
         [](ControllerModel& c) { c.hostLinkSpeedMax = 3; },
         {"-PciSetLinkSpeed", "3", "-a0"},
         kRebootNeeded,
         Setting::kRebootSettingChanged,
         Locale::kController,
         "Host link speed set to 3 for the next start"},
        {"downgrade",
         "default",
         nullptr,
         {"-AdpDowngrade", "-a0"},
         0,
         Setting::kDowngradeAllowed,
         Locale::kController,
         "Change to QXL mode requested for the next start"},
        {"terminal log",
         "default",
         [](ControllerModel& c) { c.terminalLog = "boot\n"; },
         {"-FwTermLog", "-Clear", "-a0"},
         0,
         Setting::kTerminalLogCleared,
         Locale::kController,
         "Terminal log cleared"},
        {"terminal log battery",
         "default",
         nullptr,
         {"-FwTermLog", "-BBUOffTemp", "-a0"},
         0,
         Setting::kTerminalLogBattery,
         Locale::kController,
         "Terminal log not kept by the battery until the next start"},
        {"battery",
         "default",
         nullptr,
         {"-AdpBbuCmd", "-BbuMfgSleep", "-a0"},
         0,
         Setting::kBatteryAsleep,
         Locale::kBattery,
         "Battery put to sleep"},
        {"virtual drive properties",
         "default",
         nullptr,
         {"-LDSetProp", "-Name", "fast", "-L1", "-a0"},
         0,
         Setting::kVdPropertiesChanged,
         Locale::kVirtualDrive,
         "Properties changed on VD 1"},
        {"preserved cache",
         "default",
         [](ControllerModel& c) { c.preservedCacheMissing = {5}; },
         {"-DiscardPreservedCache", "-L5", "-a0"},
         0,
         Setting::kPreservedCacheDiscarded,
         Locale::kVirtualDrive,
         "Preserved cache of VD 5 discarded"},
        {"SSD cache association",
         "levels",
         [](ControllerModel& c) { c.ssdCacheAssociationSupported = true; },
         {"-Quickstack", "-assign", "-L0", "-a0"},
         0,
         Setting::kCacheAssociationsChanged,
         Locale::kVirtualDrive,
         "SSD cache associations of VD 9 changed"},
        {"drive",
         "default",
         nullptr,
         {"-PdLocate", "-Start", "-PhysDrv[252:5]", "-a0"},
         0,
         sim::DriveEvent::kLocateStarted,
         Locale::kDrive,
         "Locate started on PD 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a status that was not filled in cannot pass.
        int status = -1;
        const std::vector<EventModel> logged = run(c.preset, c.tweak, c.line, status);
        EXPECT_EQ(status, c.status);
        // Exactly one: a second event for the same command fails as much as none. The assertion is
        // fatal because logged[0] does not exist in an empty result, and it ends the whole test,
        // so later rows are then not run.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].code, c.code);
        EXPECT_EQ(logged[0].locale, c.locale);
        EXPECT_EQ(logged[0].description, c.description);
    }
}

// A request the controller refuses, and one that leaves everything as it
// was, leave the log as it was.
TEST_F(ChangeEventRun, RefusedOrIdleRequestsLogNothing) {
    // There are no event fields, since the result must be empty; the status tells the two kinds
    // apart, 3 for the refused date and 0 for the requests that change nothing. The date is 29
    // February 2100, and 2100 is not a leap year because it divides by 100 but not by 400.
    const struct {
        const char* name;
        std::function<void(ControllerModel&)> tweak;
        std::vector<std::string> line;
        int status;
    } cases[] = {
        {"a date the calendar does not have", nullptr, {"-AdpSetTime", "21000229", "10:00:00", "-a0"}, 3},
        {"an alarm that is off already",
         [](ControllerModel& c) { c.alarm = 0; },
         {"-AdpSetProp", "AlarmDsbl", "-a0"},
         0},
        {"a property at the value it has", nullptr, {"-AdpSetProp", "RebuildRate", "30", "-a0"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        EXPECT_TRUE(run("default", c.tweak, c.line, status).empty());
        EXPECT_EQ(status, c.status);
    }
}

// The event of a virtual drive's new properties carries them before and
// after, as the log file shows them.
TEST_F(ChangeEventRun, VirtualDrivePropertiesTravelWithTheirEvent) {
    int status = -1;
    // VD 1 is named before the run so that the old name in the event is a known value and differs
    // from the new one.
    const std::vector<EventModel> logged = run(
        "default", [](ControllerModel& c) { c.virtualDrives.at(1).name = "old"; },
        {"-LDSetProp", "-Name", "new", "-L1", "-a0"}, status);
    ASSERT_EQ(logged.size(), 1u);
    const EventModel& e = logged[0];
    EXPECT_EQ(e.argType, static_cast<uint8_t>(sim::EventArgType::LdProps));
    EXPECT_EQ(e.argLd, 1u);
    EXPECT_EQ(e.argOldName, "old");
    EXPECT_EQ(e.argNewName, "new");
    // Only the name was changed, so the properties are the same on both sides. The size check
    // below is needed too, because two empty lists would also be equal.
    EXPECT_EQ(e.argOldProps, e.argNewProps);
    EXPECT_EQ(e.argNewProps.size(), 5u);
}

}  // namespace
