// Patrol read and the consistency-check schedule through the data object:
// every setter writes its block back at once (one read per object), start
// times travel as local wall-clock seconds since 2000 whatever the time zone
// and the season, and a patrol read that is started runs on the controller's
// clock to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "platform/VxPlatform.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimFault.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"

namespace {

using sim::ActivityState;

// The process's time zone for a scope, given as a POSIX TZ string.
class ScopedTimeZone {
public:
    // Whether TZ existed is kept apart from its text, so that the destructor can tell an unset
    // variable from one that was set but empty.
    explicit ScopedTimeZone(const char* zone) {
        const char* before = std::getenv("TZ");
        had_ = before != nullptr;
        // The text is copied at once, because the setenv below may overwrite or release the
        // storage that getenv pointed to.
        if (had_) before_ = before;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; a conversion such as localtime_r need not look
        // at the variable again by itself.
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_) setenv("TZ", before_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ a second time, at a moment when another zone may already be in
    // force.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool had_ = false;
    std::string before_;
};

constexpr const char* kUtc = "UTC0";
// A POSIX offset counts westward, so CET-1 lies one hour east of UTC. Summer time runs from the
// last Sunday in March to the last Sunday in October, where /3 is the hour of the change back.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Takes the numbers of the calendar and shifts them to what tm expects: 2026 and month 1 become
// tm_year 126 and tm_mon 0. The seconds stay 0, and the weekday and day of the year are not worked
// out.
tm localTime(int year, int month, int day, int hour, int minute) {
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value leaves it to mktime to find out whether daylight saving holds on that date;
    // 0 would declare a July time to be standard time.
    t.tm_isdst = -1;
    return t;
}

class AdapterDataCbxSchedulesTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }
};

TEST_F(AdapterDataCbxSchedulesTest, PatrolReadSettersWriteTheirBlockAtOnce) {
    ScopedTimeZone zone(kUtc);
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setPatrolReadMode(1), 0u);
    EXPECT_EQ(model().patrolMode, static_cast<uint8_t>(sim::PatrolMode::Manual));
    ASSERT_EQ(data.setPatrolReadMaxConcurrentPds(4), 0u);
    EXPECT_EQ(model().patrolMaxConcurrent, 4);
    // The largest 32-bit value has to pass through unchanged, in the write here and in the getter
    // further down.
    ASSERT_EQ(data.setPatrolReadExecutionDelay(0xFFFFFFFF), 0u);
    EXPECT_EQ(model().patrolDelay, 0xFFFFFFFFu);
    const tm start = localTime(2000, 1, 2, 0, 0);
    ASSERT_EQ(data.setPatrolReadStartTime(&start), 0u);
    EXPECT_EQ(model().patrolNextStart, 86400u) << "a day after 2000-01-01";
    EXPECT_EQ(data.setPatrolReadStartTime(nullptr), kFailed);
    // Five setters were called, but the null start time is refused without a read or a write, so
    // both counts stay at four.
    EXPECT_EQ(sent(kDcmdCtrlGetPatrolReadProps), 4u) << "each change reads the block afresh";
    EXPECT_EQ(sent(kDcmdCtrlSetPatrolReadProps), 4u);
    // The mode was set by the first of the four writes. It survives the three later ones only
    // because each of them carries along the settings it did not change.
    EXPECT_EQ(model().patrolMode, static_cast<uint8_t>(sim::PatrolMode::Manual)) << "each write is whole";

    EXPECT_EQ(data.getPatrolReadMode(), 1);
    EXPECT_EQ(data.getPatrolReadExecutionDelay(), 0xFFFFFFFFu);

    // A failed first read: kFailed from the setters, 0 from the getters.
    failWith(kDcmdCtrlGetPatrolReadProps, 0x0C, 4);
    // The fault is good for four reads, one for each of the four calls below: a read that failed
    // is not kept, so the next call tries again.
    AdapterDataCbx failing(controller());
    EXPECT_EQ(failing.setPatrolReadMode(0), kFailed);
    EXPECT_EQ(failing.setPatrolReadExecutionDelay(10), kFailed);
    EXPECT_EQ(failing.getPatrolReadMode(), 0);
    EXPECT_EQ(failing.getPatrolReadExecutionDelay(), 0u);
    // Still the four writes from above: a setter whose read failed stops there, as it has no block
    // into which it could put its one change.
    EXPECT_EQ(sent(kDcmdCtrlSetPatrolReadProps), 4u);
}

TEST_F(AdapterDataCbxSchedulesTest, PatrolReadOfSsdsNeedsThePropertyToAllowIt) {
    AdapterDataCbx data(controller());
    // The setter looks at the controller's properties first and goes on to the patrol read block
    // only if they allow SSDs.
    EXPECT_EQ(data.setPatrolReadOnSsd(1), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 1u);
    EXPECT_EQ(sent(kDcmdCtrlSetPatrolReadProps), 0u) << "refused without a command";
    EXPECT_FALSE(model().patrolSsd);

    model().ssdPatrolRead = true;
    // The property was changed directly in the model, so a new object is used that has not yet
    // read the old value.
    AdapterDataCbx allowed(controller());
    ASSERT_EQ(allowed.setPatrolReadOnSsd(1), 0u);
    EXPECT_TRUE(model().patrolSsd);
    uint8_t on = 0;
    // This getter returns a status and delivers its value through the pointer, so a failure can be
    // told from a setting of 0, which getPatrolReadMode cannot do.
    ASSERT_EQ(allowed.getPatrolReadOnSsd(&on), 0u);
    EXPECT_EQ(on, 1);

    // The status of a failed read comes back as it is.
    failWith(kDcmdCtrlGetProperties, 0x0C, 2);
    // Two failing property reads serve the setter and the getter below, which shows that the
    // getter asks for the properties too.
    AdapterDataCbx failing(controller());
    EXPECT_EQ(failing.setPatrolReadOnSsd(1), 0x0Cu);
    // A marker that is neither 0 nor 1, so that any write to the output by the failing getter
    // would show.
    on = 0xEE;
    EXPECT_EQ(failing.getPatrolReadOnSsd(&on), 0x0Cu);
    EXPECT_EQ(on, 0xEE);
    failWith(kDcmdCtrlGetPatrolReadProps, 0x0C);
    // The property faults are used up, so this call gets as far as the patrol read block and fails
    // there. It passes on 0x0C, where setPatrolReadMode turns the same failure into kFailed.
    EXPECT_EQ(failing.setPatrolReadOnSsd(1), 0x0Cu);
}

TEST_F(AdapterDataCbxSchedulesTest, PatrolReadStatusIsReadOnEveryQuery) {
    model().patrolIterations = 12;
    model().patrolState = static_cast<uint8_t>(ActivityState::Active);
    model().patrolDrivesDone = 3;
    AdapterDataCbx data(controller());
    EXPECT_EQ(data.getPatrolReadState(), 2);
    EXPECT_EQ(data.getPatrolReadIterations(), 12u);
    EXPECT_EQ(data.getPatrolReadPdsCompleted(), 3);
    model().patrolState = static_cast<uint8_t>(ActivityState::Aborted);
    EXPECT_EQ(data.getPatrolReadState(), 255);
    // The model still holds 3 finished drives; the getter reports them only while the state is
    // active.
    EXPECT_EQ(data.getPatrolReadPdsCompleted(), 0) << "only an active run has drives completed";
    // Three queries before the change and two after it make five commands. A status kept in the
    // object would go stale, since the controller moves on by itself.
    EXPECT_EQ(sent(kDcmdCtrlGetPatrolReadStatus), 5u);

    failWith(kDcmdCtrlGetPatrolReadStatus, 0x0C, sim::Fault::kAlways);
    // These getters have no separate status, so a failure must appear as a value: 3 for the state,
    // which a suspended run gives as well, and 0 for the two counts.
    EXPECT_EQ(data.getPatrolReadState(), 3);
    EXPECT_EQ(data.getPatrolReadIterations(), 0u);
    EXPECT_EQ(data.getPatrolReadPdsCompleted(), 0);
}

// Started, moved on by the clock, suspended (it stands still), resumed and
// completed: the iteration is counted, the run goes back to ready, and each
// of its steps is in the event log.
TEST_F(AdapterDataCbxSchedulesTest, PatrolReadRunsInTheBackgroundToItsEnd) {
    model().operationSeconds = 600;
    // A fixed starting point for the simulated clock, which the Sleep calls below then carry
    // forward, so that the progress can be worked out exactly.
    sim::SimHost::instance().clock().pin(1'700'000'000'000);
    // The events are checked relative to this count, so whatever the log holds already does not
    // matter.
    const size_t eventsBefore = model().events.size();
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.startPatrolRead(), 0u);
    EXPECT_EQ(data.getPatrolReadState(), 2);
    EXPECT_EQ(data.getPatrolReadPdsCompleted(), 0);

    // Six drives in 600 s make 100 s a drive, so 350 s complete three of them and leave the fourth
    // half done.
    Sleep(350'000);  // 350 of 600 s: three of the six patrolled drives done, the fourth begun
    EXPECT_EQ(data.getPatrolReadPdsCompleted(), 3);
    ASSERT_EQ(data.suspendPatrolRead(), 0u);
    // Suspend and resume share one opcode and differ only in the mailbox: 0 suspends and 1
    // resumes.
    EXPECT_EQ(mailboxes(kDcmdCtrlPausePatrolRead), std::vector<uint32_t>{0});
    // As long as a whole run: if suspended time counted, the run would be over by now.
    Sleep(600'000);
    EXPECT_EQ(data.getPatrolReadState(), 3) << "suspended: none of the four states, the drives tell why";
    // Read from the model, because getPatrolReadPdsCompleted gives a count only for an active run.
    EXPECT_EQ(model().patrolDrivesDone, 3) << "a suspended run does not move";
    ASSERT_EQ(data.resumePatrolRead(), 0u);
    EXPECT_EQ(mailboxes(kDcmdCtrlPausePatrolRead), (std::vector<uint32_t>{0, 1}));

    // 350 s before the pause and 250 s after it add up to exactly 600, the end of the run.
    Sleep(250'000);
    EXPECT_EQ(data.getPatrolReadState(), 1) << "ready for the next run";
    EXPECT_EQ(data.getPatrolReadIterations(), 1u);
    ASSERT_EQ(model().events.size(), eventsBefore + 4);
    EXPECT_EQ(model().events[eventsBefore].description, "Patrol Read started");
    EXPECT_EQ(model().events[eventsBefore + 1].description, "Patrol Read suspended");
    EXPECT_EQ(model().events[eventsBefore + 2].description, "Patrol Read resumed");
    EXPECT_EQ(model().events[eventsBefore + 3].description, "Patrol Read complete");

    // A stop ends a run before its end.
    ASSERT_EQ(data.startPatrolRead(), 0u);
    ASSERT_EQ(data.stopPatrolRead(), 0u);
    EXPECT_EQ(data.getPatrolReadState(), 0);
    // Still the one iteration of the completed run: a stopped run is not counted.
    EXPECT_EQ(data.getPatrolReadIterations(), 1u);
}

TEST_F(AdapterDataCbxSchedulesTest, PatrolReadNeedsADriveToPatrol) {
    // Only an SSD holds data: it is patrolled only when SSDs are.
    for (sim::DriveModel& d : model().drives)
        d.state =
            static_cast<uint8_t>(d.id == 5 ? sim::DriveState::HotSpare : sim::DriveState::UnconfiguredGood);
    AdapterDataCbx data(controller());
    // Drive 5, the SSD, is now the only one in use, and with SSDs left out no drive remains, so
    // the start is refused with 88.
    EXPECT_EQ(data.startPatrolRead(), 88u);
    // Both are needed: the property that permits SSDs and the patrol read setting that includes
    // them.
    model().ssdPatrolRead = true;
    model().patrolSsd = true;
    EXPECT_EQ(data.startPatrolRead(), 0u);
    model().patrolMode = static_cast<uint8_t>(sim::PatrolMode::Disabled);
    EXPECT_EQ(data.stopPatrolRead(), 39u) << "disabled";
}

TEST_F(AdapterDataCbxSchedulesTest, ScheduleSettersChangeWhatTheyAreGiven) {
    ScopedTimeZone zone(kUtc);
    model().ccScheduleNextStart = 1000;
    model().ccScheduleDelay = 3600;
    AdapterDataCbx data(controller());
    ArrayList<unsigned short> excluded(4);
    excluded.add(1);
    excluded.add(0);
    // A zeroed tm stands for "no start given"; no real date has day 0, so it cannot be mistaken
    // for one.
    const tm noStart{};  // day 0, year 0
    ASSERT_EQ(data.setScheduledCc(2, &excluded, &noStart, 0), 0u);
    EXPECT_EQ(model().ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Concurrent));
    EXPECT_EQ(model().ccScheduleExcluded, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(model().ccScheduleNextStart, 1000u) << "no start given";
    // The caller's 0 is stored as 0xFFFFFFFF, and the getter below turns it back into 0.
    EXPECT_EQ(model().ccScheduleDelay, 0xFFFFFFFFu) << "0: continuous";
    uint32_t delay = 0xEE;
    ASSERT_EQ(data.getScheduledCcExecutionDelay(&delay), 0u);
    EXPECT_EQ(delay, 0u);

    const tm start = localTime(2000, 1, 2, 0, 0);
    // Null for the list and -1 for the delay mean "leave as it is", so only the mode and the start
    // change here.
    ASSERT_EQ(data.setScheduledCc(1, nullptr, &start, -1), 0u);
    EXPECT_EQ(model().ccScheduleExcluded, (std::vector<uint32_t>{1, 0})) << "no list given";
    EXPECT_EQ(model().ccScheduleDelay, 0xFFFFFFFFu) << "-1 leaves the delay";
    EXPECT_EQ(model().ccScheduleNextStart, 86400u);
    ASSERT_EQ(data.setScheduledCcExecutionDelay(7200), 0u);
    EXPECT_EQ(model().ccScheduleDelay, 7200u);
    uint8_t mode = 0;
    ASSERT_EQ(data.getScheduledCcMode(&mode), 0u);
    EXPECT_EQ(mode, 1);
    ArrayList<unsigned short> read(4);
    ASSERT_EQ(data.getScheduledCcExcludedVds(&read), 0u);
    ASSERT_EQ(read.getCount(), 2);
    EXPECT_EQ(read.get(0), 1);
    EXPECT_EQ(read.get(1), 0);
    // Two calls of setScheduledCc and one of the delay setter make three reads. The getters in
    // between added none, as they answer from the block the object holds.
    EXPECT_EQ(sent(kDcmdCtrlGetCcSchedule), 3u) << "each change reads the block afresh";
    EXPECT_EQ(sent(kDcmdCtrlSetCcSchedule), 3u);
    EXPECT_EQ(data.setScheduledCcStartTime(nullptr), kFailed);
}

TEST_F(AdapterDataCbxSchedulesTest, ScheduleRefusesWhatDoesNotFit) {
    AdapterDataCbx data(controller());
    ArrayList<unsigned short> tooMany(100);
    // One more than the 74 ids the block has room for; the ids themselves play no part, as the
    // count alone is refused.
    for (unsigned short i = 0; i < 75; ++i) tooMany.add(0);
    EXPECT_EQ(data.setScheduledCc(1, &tooMany, nullptr, -1), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlGetCcSchedule), 0u) << "refused before anything is sent";

    // The controller refuses a drive it does not have, and keeps its schedule.
    ArrayList<unsigned short> unknown(4);
    unknown.add(9);
    EXPECT_EQ(data.setScheduledCc(1, &unknown, nullptr, -1), sim::kFwNoDevice);
    EXPECT_TRUE(model().ccScheduleExcluded.empty());
    // The mode 1 sent along with the unknown drive was not taken either: the controller accepts or
    // refuses the block as a whole.
    EXPECT_EQ(model().ccScheduleMode, static_cast<uint8_t>(sim::CcScheduleMode::Disabled));

    // Four failures for the four calls below. Both setters and both getters report kFailed here,
    // not the 0x0C of the read.
    failWith(kDcmdCtrlGetCcSchedule, 0x0C, 4);
    AdapterDataCbx failing(controller());
    uint8_t mode = 0xEE;
    EXPECT_EQ(failing.getScheduledCcMode(&mode), kFailed);
    EXPECT_EQ(mode, 0xEE);
    EXPECT_EQ(failing.setScheduledCcExecutionDelay(5), kFailed);
    EXPECT_EQ(failing.setScheduledCc(1, nullptr, nullptr, 5), kFailed);
    ArrayList<unsigned short> list(4);
    EXPECT_EQ(failing.getScheduledCcExcludedVds(&list), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlSetCcSchedule), 1u) << "only the refused drive's write";
}

// The block holds a start as 32-bit seconds since 2000: a later one would
// come back as another date, so it is refused and nothing is written.
TEST_F(AdapterDataCbxSchedulesTest, StartsPastTheBlocksRangeAreRefused) {
    ScopedTimeZone zone(kUtc);
    // Two different markers, so that a start written into the wrong block would be noticed.
    model().ccScheduleNextStart = 77;
    model().patrolNextStart = 78;
    const tm lastFitting = localTime(2136, 2, 7, 6, 0);  // 49710 days and 6 h: 4294965600 s
    // The largest 32-bit value is 4294967295, so this start is 1905 s too late. Cut to 32 bits it
    // would become 1904, which is 00:31:44 on 2000-01-01.
    const tm tooLate = localTime(2136, 2, 7, 7, 0);      // 4294969200 s
    AdapterDataCbx data(controller());
    EXPECT_EQ(data.setScheduledCcStartTime(&tooLate), kFailed);
    EXPECT_EQ(data.setScheduledCc(1, nullptr, &tooLate, 3600), kFailed);
    EXPECT_EQ(data.setPatrolReadStartTime(&tooLate), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlSetCcSchedule) + sent(kDcmdCtrlSetPatrolReadProps), 0u);
    EXPECT_EQ(model().ccScheduleNextStart, 77u);
    // 604800 s are seven days, the delay in place before; the 3600 passed with the late start must
    // not appear.
    EXPECT_EQ(model().ccScheduleDelay, 604800u) << "the delay of the refused write is not taken either";
    EXPECT_EQ(model().patrolNextStart, 78u);

    // The earlier refusals leave the object usable: the same one now writes a start that fits.
    ASSERT_EQ(data.setScheduledCcStartTime(&lastFitting), 0u);
    EXPECT_EQ(model().ccScheduleNextStart, 4294965600u);
    ASSERT_EQ(data.setPatrolReadStartTime(&lastFitting), 0u);
    EXPECT_EQ(model().patrolNextStart, 4294965600u);
}

// A count past the block's room is read as far as the room goes.
TEST_F(AdapterDataCbxSchedulesTest, ExcludedCountPastTheRoomStopsThere) {
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdCtrlGetCcSchedule;
    f.offset = 3;  // bytes 3 to 6: the count 200, then zero ids
    f.value = 200;
    state().addFault(f);
    AdapterDataCbx data(controller());
    ArrayList<unsigned short> ids(4);
    ASSERT_EQ(data.getScheduledCcExcludedVds(&ids), 0u);
    EXPECT_EQ(ids.getCount(), 74);
}

TEST_F(AdapterDataCbxSchedulesTest, ScheduleSupportedUnlessTheCommandIsUnknown) {
    AdapterDataCbx data(controller());
    EXPECT_TRUE(data.getScheduledCcSupported());
    failWith(kDcmdCtrlGetCcSchedule, 1);
    EXPECT_TRUE(data.getScheduledCcSupported()) << "status 1 is not status 2";
    failWith(kDcmdCtrlGetCcSchedule, sim::kFwInvalidCommand);
    EXPECT_FALSE(data.getScheduledCcSupported());
    uint8_t mode = 0;
    EXPECT_EQ(data.getScheduledCcMode(&mode), 0u) << "a failed read keeps nothing: read again";
    // Three support queries and the mode read make four commands, so the support query asks the
    // controller each time, even after a success.
    EXPECT_EQ(sent(kDcmdCtrlGetCcSchedule), 4u);
}

TEST_F(AdapterDataCbxSchedulesTest, ScheduleStatusIsReadOnEveryQuery) {
    model().ccScheduleIterations = 7;
    model().ccScheduleState = static_cast<uint8_t>(ActivityState::Active);
    model().ccScheduleVdsDone = 1;
    AdapterDataCbx data(controller());
    uint8_t state = 0, done = 0;
    uint32_t iterations = 0;
    ASSERT_EQ(data.getScheduledCcState(&state), 0u);
    ASSERT_EQ(data.getScheduledCcIterations(&iterations), 0u);
    ASSERT_EQ(data.getScheduledCcVdsCompleted(&done), 0u);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(iterations, 7u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sent(kDcmdCtrlGetCcScheduleStatus), 3u);
    failWith(kDcmdCtrlGetCcScheduleStatus, 0x0C);
    // Unlike the patrol read state, which turns a failed read into 3, this getter reports the
    // failure as kFailed.
    EXPECT_EQ(data.getScheduledCcState(&state), kFailed);
}

// What was set is what comes back, in a zone with daylight saving as in one
// without, in summer as in winter; the stored seconds are the calendar's,
// without a daylight-saving shift.
TEST_F(AdapterDataCbxSchedulesTest, StartTimeComesBackAsItWasSet) {
    struct Case {
        const char* zone;
        tm start;
        uint32_t stored;  // 0: not checked
    } const cases[] = {
        {kUtc, localTime(2026, 1, 20, 23, 45), 0},
        {kUtc, localTime(2026, 7, 15, 10, 30), 0},
        {kCentralEurope, localTime(2026, 1, 20, 23, 45), 0},
        {kCentralEurope, localTime(2026, 7, 15, 10, 30), 0},
        {kCentralEurope, localTime(2000, 7, 1, 0, 0), 182u * 86400},  // 31+29+31+30+31+30 days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.start.tm_mon + 1));
        // Set before the start is written and kept until it is read back, since both conversions
        // depend on the zone of the process.
        ScopedTimeZone zone(c.zone);
        {
            // This object ends with its block, so the one made below has to fetch the start from
            // the controller and cannot answer from what it was given.
            AdapterDataCbx data(controller());
            ASSERT_EQ(data.setScheduledCcStartTime(&c.start), 0u);
        }
        if (c.stored != 0) {
            // 182 days are 15724800 s. The difference between the two instants in real time is
            // 3600 s less, because July is on summer time and January is not.
            EXPECT_EQ(model().ccScheduleNextStart, c.stored);
        }
        AdapterDataCbx data(controller());
        tm back{};
        ASSERT_EQ(data.getScheduledCcStartTime(&back), 0u);
        EXPECT_EQ(back.tm_year, c.start.tm_year);
        EXPECT_EQ(back.tm_mon, c.start.tm_mon);
        EXPECT_EQ(back.tm_mday, c.start.tm_mday);
        EXPECT_EQ(back.tm_hour, c.start.tm_hour);
        EXPECT_EQ(back.tm_min, c.start.tm_min);
    }
}

}  // namespace
