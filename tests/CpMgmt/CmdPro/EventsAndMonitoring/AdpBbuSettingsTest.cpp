// The battery's settings end to end: the properties printout, the
// properties file (what it sets, what it refuses whole), and the learn
// schedule, whose arithmetic runs in UTC and in a zone with a summer shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h"
#include "CpMgmt/CmdPro/InProcessToolRun.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/SimHost.h"

namespace {

// A POSIX rule string, in which the offset's sign runs backwards: CET-1 is one hour ahead of UTC.
// Summer time starts on the last Sunday of March at the default hour, 02:00, and ends on the last
// Sunday of October at 03:00. With the rules spelled out, no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Seconds from 2000-01-01 00:00:00 to a date and time of the calendar.
uint32_t since2000(int year, int month, int day, int hour, int minute, int second) {
    // Counts days in the Gregorian calendar with the year starting in March, so that a leap day
    // falls at its end and the month formula needs no leap case. 2026-01-05 becomes year 2025,
    // month index 10: (153 * 10 + 2) / 5 + 5 - 1 = 310 days after 1 March.
    auto days = [](int y, int m, int d) {
        y -= m <= 2 ? 1 : 0;
        const int era = y / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        // 146097 is the number of days in 400 Gregorian years. The count's own starting day
        // doesn't matter, because the caller subtracts two such counts.
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    };
    // For 2026-01-05 10:20:30 the difference is 9501 days: 9501 * 86400 + 37230 = 820923630. No
    // zone enters into it, so the expected values don't lean on the C library's time functions.
    return static_cast<uint32_t>((days(year, month, day) - days(2000, 1, 1)) * 86400 + hour * 3600 +
                                 minute * 60 + second);
}

// The process's zone for the life of the object.
class ZoneScope {
public:
    // Changes the environment of the whole process, so two of these must nest and not overlap.
    // tzset() makes the C library take up the new value.
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // The value is copied before setenv(), which may invalidate the pointer that getenv()
        // returned.
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ is put back as unset, not as an empty string, which the C library would treat as
    // a setting of its own; had_ keeps the two apart.
    ~ZoneScope() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// The weekday counts from Sunday as 0, and the hour is in local time. An hour already under way is
// put off by a week, except in its first minute: 12:00:40 gives no time at all, while 12:30:00
// gives the following Monday.
TEST(BbuLearnSchedule, NextWeekdayAndHourFromTheControllerClock) {
    struct Case {
        const char* name;
        uint32_t now;
        uint8_t weekday;
        uint8_t hour;
        uint32_t next;  // 0: the hour has just begun, nothing to schedule
    };
    // 2026-01-05 is a Monday; 2026-07-06 too, in summer time in Central Europe.
    const Case cases[] = {
        {"two days on", since2000(2026, 1, 5, 10, 20, 30), 3, 12, since2000(2026, 1, 7, 12, 0, 0)},
        {"later today", since2000(2026, 1, 5, 10, 20, 30), 1, 12, since2000(2026, 1, 5, 12, 0, 0)},
        {"past today: next week", since2000(2026, 1, 5, 14, 5, 0), 1, 12, since2000(2026, 1, 12, 12, 0, 0)},
        {"within the hour", since2000(2026, 1, 5, 12, 30, 0), 1, 12, since2000(2026, 1, 12, 12, 0, 0)},
        {"the hour has just begun", since2000(2026, 1, 5, 12, 0, 40), 1, 12, 0},
        {"saturday night to sunday", since2000(2026, 1, 10, 23, 0, 0), 0, 0, since2000(2026, 1, 11, 0, 0, 0)},
    };
    // The rows all lie in January, outside summer time, so both zones must give the same counts.
    for (const char* zone : {"UTC0", kCentralEurope}) {
        ZoneScope scope(zone);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + k.name);
            // Starts at 0 so that the row without a next time also checks that a false return
            // leaves no time behind.
            uint32_t next = 0;
            EXPECT_EQ(AdpBbuCp::nextLearnTime(k.now, k.weekday, k.hour, &next), k.next != 0);
            EXPECT_EQ(next, k.next);
        }
    }
#if defined(_WIN32)
    // The skip leaves the test at this point, so on Windows the table above has still been checked
    // and the summer part is not run.
    GTEST_SKIP() << "the Windows runtime reads no daylight-saving rules from TZ";
#endif
    // In summer the clock counts standard time: Monday 10:20:30 summer time
    // is 09:20:30 on it, and Wednesday 12:00 summer time is stored as the
    // count of 12:00 (the shift is put back when it is shown).
    ZoneScope scope(kCentralEurope);
    uint32_t next = 0;
    ASSERT_TRUE(AdpBbuCp::nextLearnTime(since2000(2026, 7, 6, 9, 20, 30), 3, 12, &next));
    EXPECT_EQ(next, since2000(2026, 7, 8, 12, 0, 0));
    char text[50];
    // The text ends in its own line feed, as ctime() does. The properties printout relies on that
    // when it shows a learn time.
    AdpBbuCp::formatTime(next, text, sizeof text);
    EXPECT_STREQ(text, "Wed Jul  8 12:00:00 2026\n");
    // The call takes no date, and the expected shift is 3600 seconds on whatever day of the year
    // the test runs.
    EXPECT_EQ(AdpBbuCp::dstOffset(), 3600);
}

class BbuSettingsRun : public vxtest::InProcessToolRunTest {
protected:
    void SetUp() override { installPreset("default"); }
    // Looks the battery up afresh on each call, so it can be used again after a test has installed
    // another preset.
    sim::BatteryModel& pack() { return model().batteries.at(0); }
    // Writes the content to bbu.txt and applies that file to adapter 0, reusing the same path on
    // each call.
    vxtest::ToolRun setFrom(const std::string& content) {
        vxtest::writeFile(dir_.file("bbu.txt"), content);
        return run({"-AdpBbuCmd", "-SetBbuProperties", "-f", dir_.file("bbu.txt"), "-a0"});
    }
};

TEST_F(BbuSettingsRun, PropertiesPrintoutWithoutAnAutomaticLearn) {
    // The period is held in seconds and printed in whole days: 604800 / 86400 = 7. The delay is
    // held in hours and printed as it is.
    pack().learnPeriod = 604800;
    pack().learnDelay = 5;
    pack().autoLearn = static_cast<uint8_t>(sim::AutoLearnMode::Off);
    auto r = run({"-AdpBbuCmd", "-GetBbuProperties", "-a0"});
    // "None" is followed by the delay on the same line, because the line feed there comes with the
    // time's own text and no time is printed.
    EXPECT_EQ(r.out,
              clearLine() +
                  "\nBBU Properties for Adapter: 0\n\n  Auto Learn Period: 7 Days\n"
                  "  Next Learn time: None  Learn Delay Interval:5 Hours\n  Auto-Learn Mode: Disabled\n" +
                  exitLine(0));
    // One second short of a day, so the whole-day division gives 0. Warn mode prints no learn time
    // either.
    pack().learnPeriod = 86399;
    pack().autoLearn = static_cast<uint8_t>(sim::AutoLearnMode::Warn);
    // With this type and mode support set, the printout gains its BBU Mode line, which the first
    // run did not have.
    pack().type = 5;
    pack().modesSupported = true;
    pack().mode = 3;
    r = run({"-AdpBbuCmd", "-GetBbuProperties", "-a0"});
    EXPECT_EQ(r.out,
              clearLine() +
                  "\nBBU Properties for Adapter: 0\n\n  Auto Learn Period: 0 Days\n"
                  "  Next Learn time: None  Learn Delay Interval:5 Hours\n  Auto-Learn Mode: Warn via Event\n"
                  "  BBU Mode = 3\n" +
                  exitLine(0));
}

// Setting properties is a read, change and write of the whole block, so what the file doesn't name
// must survive the round trip.
TEST_F(BbuSettingsRun, AFileSetsTheKeysItNamesAndKeepsTheRest) {
    pack().propertiesRest = std::string(21, '\x5A');
    pack().learnPeriod = 1234;
    // Blanks around the key and the value are dropped, and an unknown key, an empty line and a
    // line without a key are passed over without failing the run. The file's value 1 for
    // autoLearnMode is stored as Off.
    auto r = setFrom("  learnDelayInterval = 12\nautoLearnMode=1\nother=4\n\n=5\n");
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Set BBU Properties Succeeded.\n" + exitLine(0));
    EXPECT_EQ(pack().learnDelay, 12);
    EXPECT_EQ(pack().autoLearn, static_cast<uint8_t>(sim::AutoLearnMode::Off));
    EXPECT_EQ(pack().learnPeriod, 1234u);
    EXPECT_EQ(pack().propertiesRest, std::string(21, '\x5A')) << "the unnamed bytes go back as read";

    r = setFrom("learnDelayInterval=3\nlearnDelayInterval=4\n");
    EXPECT_EQ(pack().learnDelay, 4) << "a later line wins";
}

// A file the module cannot take is refused whole: nothing is written.
TEST_F(BbuSettingsRun, RefusedFilesWriteNothing) {
    struct Case {
        const char* name;
        std::string content;
        std::string shown;
        // Gives the pack mode support with modes 1 and 2; without it, even bbuMode=2 is refused,
        // with a message of its own.
        bool modes;
        bool transparent;
    };
    const std::string setFailed = "Adapter 0: Set BBU Properties Failed.\n";
    const std::string noMatch = "Adapter 0: No Property match found in File. Set BBU Properties Failed.\n";
    // Several values would fit after being cut to a byte: 258 becomes 2, the accepted Warn mode,
    // 300 becomes 44 and -1 becomes 255. The range must therefore be checked on the full number.
    // The rows "mode 0" and "delay 300" put a good delay first, to show that it isn't written when
    // a later line is refused.
    const Case cases[] = {
        {"nothing known", "\n  \nfoo=1\na=b=c\n=5\n", noMatch, false, false},
        {"mode 0", "learnDelayInterval=9\nbbuMode=0\n", "\nInvalid bbuMode mode \n", true, false},
        {"mode 256", "bbuMode=256\n", "\nInvalid bbuMode mode \n", true, false},
        {"mode on a module without modes", "bbuMode=2\n", "Adapter 0: Does not support BBU Mode.\n", false,
         false},
        {"auto learn 3", "autoLearnMode=3\n", setFailed + "\nInvalid AutoLearn mode \n", false, false},
        {"auto learn 258", "autoLearnMode=258\n", setFailed + "\nInvalid AutoLearn mode \n", false, false},
        {"warn with transparent learning", "autoLearnMode=2\n", setFailed + "\nInvalid AutoLearn mode \n",
         false, true},
        {"delay 300", "learnDelayInterval=9\nlearnDelayInterval=300\n", setFailed, false, false},
        {"delay -1", "learnDelayInterval=-1\n", setFailed, false, false},
        {"delay not a number", "learnDelayInterval=12h\n", setFailed, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row starts from a fresh preset, so the mode support or transparent learning of one
        // row doesn't carry over to the next.
        installPreset("default", [&k](sim::ControllerModel& c) {
            sim::BatteryModel& b = c.batteries.at(0);
            if (k.modes) {
                b.type = 5;
                b.modesSupported = true;
                b.modes = {1, 2};
            }
            b.transparentLearn = k.transparent;
        });
        // A copy, not a reference: it has to keep the state from before the run for the comparison
        // below.
        const sim::BatteryModel before = pack();
        auto r = setFrom(k.content);
        EXPECT_EQ(r.out, clearLine() + k.shown + exitLine(1));
        EXPECT_TRUE(pack() == before);
        // The equal model alone would not rule out a write of unchanged values; this checks that
        // the set command was not sent at all.
        EXPECT_TRUE(sent(kDcmdBbuSetProperties).empty());
    }
}

// Lines are read 254 characters at a time: a longer line is skipped whole,
// never read as two lines; a line of exactly 254 characters is whole.
TEST_F(BbuSettingsRun, ALineLongerThanTheReadIsSkippedWhole) {
    const std::string filler = "comment=" + std::string(246, 'x');  // 254 characters
    // The filler has no line end, so the key starts exactly where the second read does. A reader
    // that took each read for a line would set the delay to 7 here.
    auto r = setFrom(filler + "learnDelayInterval=7\n");
    EXPECT_EQ(r.out, clearLine() +
                         "Adapter 0: No Property match found in File. Set BBU Properties Failed.\n" +
                         exitLine(1));
    // 20 characters of setting and 234 blanks make 254, the longest line that still counts; the
    // blanks are trimmed from the value.
    const std::string exact = "learnDelayInterval=7" + std::string(234, ' ');
    // Skipping must stop at the long line's own end: the delay becomes 7 from the second line, not
    // 8 from the tail of the first, and the third line is still read.
    r = setFrom(filler + "learnDelayInterval=8\n" + exact + "\nautoLearnMode=2\n");
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Set BBU Properties Succeeded.\n" + exitLine(0));
    EXPECT_EQ(pack().learnDelay, 7);
    EXPECT_EQ(pack().autoLearn, static_cast<uint8_t>(sim::AutoLearnMode::Warn));
    // A full read without a line feed looks like the start of a longer line; the end of the file
    // has to tell the two apart.
    r = setFrom(exact);  // the last line, without a line end
    EXPECT_EQ(r.exitCode, 0u) << r.out;
}

// A device that never ends, a directory or a file far larger than any
// properties file is refused before a byte of it is read, and nothing is
// written to the module.
TEST_F(BbuSettingsRun, OnlyARegularFileOfBoundedSizeIsRead) {
    const uint8_t delay = pack().learnDelay;
    // One byte over the limit of 1048576, so this pins the boundary.
    vxtest::writeFile(dir_.file("huge.txt"), std::string((1u << 20) + 1, '\n'));
    const std::string huge = dir_.file("huge.txt");
    struct Case {
        std::string name, refusal;
    };
    std::vector<Case> cases = {
        {dir_.path(), "ERROR: " + dir_.path() + " is not a regular file.\n"},
        {huge, "ERROR: " + huge + " is larger than a battery properties file can be (1048576 bytes).\n"},
    };
    if (vxtest::kPosixSpecialFiles)
        cases.push_back({"/dev/zero", "ERROR: /dev/zero is not a regular file.\n"});
    for (const auto& c : cases) {
        auto r = run({"-AdpBbuCmd", "-SetBbuProperties", "-f", c.name, "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.refusal + exitLine(1));
        EXPECT_EQ(pack().learnDelay, delay);
    }
    // The unchanged delay would not show a write of the same values, so the commands recorded by
    // the simulator are searched for the set command as well.
    const auto& trace = sim::SimHost::instance().trace();
    EXPECT_TRUE(std::none_of(trace.begin(), trace.end(),
                             [](const sim::TraceRecord& t) { return t.opcode == kDcmdBbuSetProperties; }));
}

TEST_F(BbuSettingsRun, MissingFileCapacitorModuleAndRefusedWrite) {
    auto r = run({"-AdpBbuCmd", "-SetBbuProperties", "-f", dir_.file("none.txt"), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Failed open file.\n" + exitLine(1));

    // The file's content is valid here; the refusal comes from type 6 together with transparent
    // learning.
    pack().type = 6;
    pack().transparentLearn = true;
    r = setFrom("learnDelayInterval=1\n");
    EXPECT_EQ(r.out,
              clearLine() +
                  "Adapter 0: Can not set bbu properties for PeltaK Battery with Transparent Learn.\n" +
                  exitLine(1));

    // Drops the type 6 pack, which would be refused before the write that is to fail here.
    installPreset("default");
    failOnce(kDcmdBbuSetProperties, 0x03);
    r = setFrom("learnDelayInterval=1\n");
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Set BBU Properties Failed.\n" + exitLine(1));
    // The preset's delay is 0, so the 1 from the file has not reached the pack.
    EXPECT_EQ(pack().learnDelay, 0);
}

TEST_F(BbuSettingsRun, DisableKeepsTheTimeAndCapacitorModulesMayOnlyLook) {
    model().realTimeSchedulingSupported = true;
    pack().autoLearn = static_cast<uint8_t>(sim::AutoLearnMode::Auto);
    // A time that must survive the disabling: only the mode is changed to Off, and the stored
    // count stays.
    pack().nextLearn = 5000;
    auto r = run({"-AdpBbuCmd", "-ScheduleLearn", "-Dsbl", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Disable: Battery Learn Scheduling Operation Successful.\n" +
                         exitLine(0));
    EXPECT_EQ(pack().autoLearn, static_cast<uint8_t>(sim::AutoLearnMode::Off));
    EXPECT_EQ(pack().nextLearn, 5000u);

    // One second short of four weeks, printed as 3 because the interval is cut to whole weeks. The
    // schedule time reads None although 5000 is still stored, since the mode is Off.
    pack().learnPeriod = 4 * 604800 - 1;
    r = run({"-AdpBbuCmd", "-ScheduleLearn", "-Info", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Battery Learn Scheduling Information:\n\nAuto Learn Mode:  Disabled\n"
                         "Schedule Time: None\nInterval : 3 Weeks\n" +
                         exitLine(0));

    // On this kind of pack looking at the schedule works, while setting a start time is refused.
    pack().type = 6;
    pack().transparentLearn = true;
    r = run({"-AdpBbuCmd", "-ScheduleLearn", "-Info", "-a0"});
    EXPECT_EQ(r.exitCode, 0u) << r.out;
    r = run({"-AdpBbuCmd", "-ScheduleLearn", "-StartTime", "MON", "3", "-a0"});
    EXPECT_EQ(r.out,
              clearLine() +
                  "Adapter 0: Can not set bbu Schedule Learn for PeltaK Battery with Transparent Learn.\n" +
                  exitLine(1));

    // The pack is still of type 6 here, yet the message is about the controller's missing
    // scheduling support.
    model().realTimeSchedulingSupported = false;
    r = run({"-AdpBbuCmd", "-ScheduleLearn", "-Dsbl", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Real Time Scheduling is not supported.\n" + exitLine(1));
}

// A learn cycle runs on the clock: it discharges for the module's learn
// time, then the pack charges back to full; the automatic one starts at its
// time, counting from then.
TEST_F(BbuSettingsRun, LearnCycleAndChargingRunOnTheClock) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    sim::SimHost::instance().install(s);
    // A fixed clock makes the percentages below exact, however long the runs themselves take.
    sim::SimHost::instance().clock().pin(1767225600000);
    sim::BatteryModel& b = pack();
    b.type = 1;
    b.relativeCharge = 100;
    b.fullCapacity = 1000;
    b.learnSeconds = 1800;
    b.chargeRate = 60;  // a percent a minute
    ASSERT_EQ(run({"-AdpBbuCmd", "-BbuLearn", "-a0"}).exitCode, 0u);
    // A third of the 1800 seconds of learning; the charge has gone from 100 to 90, so the whole
    // discharge takes it down by 30.
    sim::SimHost::instance().clock().advanceMs(600 * 1000);
    auto r = run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_NE(r.out.find("Battery State: Learning\n"), std::string::npos) << r.out;
    EXPECT_EQ(pack().relativeCharge, 90);
    // The first 1200 seconds finish the learn at 70 percent, and the other 300 charge at a percent
    // a minute: 70 + 5 = 75, which is 750 of the capacity of 1000.
    sim::SimHost::instance().clock().advanceMs(1200 * 1000 + 300 * 1000);
    run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(pack().status, 1u << 3) << "charging after the learn";
    EXPECT_EQ(pack().relativeCharge, 75);
    EXPECT_EQ(pack().remainingCapacity, 750);
    EXPECT_EQ(pack().cycleCount, 1);
    // An hour would add 60 percent to 75; the charge stops at 100 and the charging bit is cleared.
    sim::SimHost::instance().clock().advanceMs(3600 * 1000);
    run({"-AdpBbuCmd", "-GetBbuStatus", "-a0"});
    EXPECT_EQ(pack().status, 0u);
    EXPECT_EQ(pack().relativeCharge, 100);
}

}  // namespace

// Through real runs, so that each has its own zone: the new schedule and
// the properties' next learn time printed in local time.
namespace {

// State passes between the test and the tool through save() and load(), so a change to a loaded
// model has no effect on a run until it is saved.
class BbuScheduleProcess : public vxtest::CommandRun {};

TEST_F(BbuScheduleProcess, StartTimeStoresThePrintedLocalTime) {
    struct Case {
        const char* zone;
        uint32_t clock;  // the controller's, on a Monday at 10:20:30 local
        uint32_t stored;
    };
    const Case cases[] = {
        {"UTC0", since2000(2026, 1, 5, 10, 20, 30), since2000(2026, 1, 7, 12, 0, 0)},
        {kCentralEurope, since2000(2026, 7, 6, 9, 20, 30), since2000(2026, 7, 8, 12, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.zone);
        // Set for the tool's own environment, unlike ZoneScope, which changes the zone of the test
        // process.
        env_["TZ"] = k.zone;
        sim::HostState s = preset("default");
        sim::ControllerModel& c = s.controllers.at(0);
        c.realTimeSchedulingSupported = true;
        c.timeSet = true;
        // 946684800 is 2000-01-01 in Unix seconds. The offset is what must be added to the host's
        // fixed clock for the controller to read k.clock; it is worked out in 64 signed bits
        // because it may be negative.
        c.timeOffset = int64_t{k.clock} + 946684800 - kClockMs / 1000;
        save(s);
        // The weekday is taken in lower case and printed back in capitals.
        auto r = tool({"-AdpBbuCmd", "-ScheduleLearn", "-StartTime", "wed", "12", "-a0"});
        // Tells the January row from the July row by the controller's clock.
        const std::string date = k.clock < since2000(2026, 6, 1, 0, 0, 0) ? "January 7" : "July 8";
        EXPECT_EQ(r.out, vxtest::kClearLine +
                             "Adapter 0:  Battery Learn Scheduling Operation Successful.\n"
                             "Battery Learn Scheduling Information:\n\nAuto Learn Mode:  Enabled\n"
                             "Schedule Time: WED, " +
                             date + ", 2026 at 12:00:00 \nInterval : 4 Weeks\n" + vxtest::exitLine(0));
        // Loaded again after the run, to check what was stored as well as what was printed. In the
        // July row the clock reads 09:20:30 for 10:20:30 local time, yet the stored count is that
        // of 12:00, the hour asked for.
        EXPECT_EQ(load().controllers.at(0).batteries.at(0).nextLearn, k.stored);
        EXPECT_EQ(load().controllers.at(0).batteries.at(0).autoLearn,
                  static_cast<uint8_t>(sim::AutoLearnMode::Auto));

        // A second process formats the stored count in the same zone and must arrive at the same
        // 12:00:00, in summer too.
        auto shown = tool({"-AdpBbuCmd", "-GetBbuProperties", "-a0"});
        const std::string when = k.clock < since2000(2026, 6, 1, 0, 0, 0) ? "Wed Jan  7" : "Wed Jul  8";
        EXPECT_NE(shown.out.find("  Next Learn time: " + when +
                                 " 12:00:00 2026\n  Learn Delay Interval:0 Hours\n"
                                 "  Auto-Learn Mode: Enabled\n"),
                  std::string::npos)
            << shown.out;
    }
}

}  // namespace
