// -Snapshot in-process on the simulated `levels` host with snapshots
// supported: virtual drives 0, 1 and 2 (disks 0, 1 and 2) keep their
// snapshots in drive 4. What a take locks, flushes and unlocks around the
// firmware's take, in which order and at what cost in time; the refusals
// and the exit codes they give; the information displays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/SimTraceFile.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/os/SimClock.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Printed timestamps and measured waits both count from this moment. kSnapControllerTime is the
// same moment on the controller's scale: 1330510830 seconds less the 946684800 between 1970 and
// 2000 gives 383826030.
constexpr int64_t kSnapClockMs = 1330510830000;  // 2012-02-29 10:20:30 UTC
constexpr uint32_t kSnapExitFailed = 1;
// Used in two roles: the status injected into a firmware command and the exit code expected from
// the run. A firmware refusal is passed on as exit code 12, while the tool's own refusals give
// kSnapExitFailed.
constexpr uint8_t kNoDevice = 0x0C;
const char* const kNoDeviceText =
    "\nFW error description: \n The requested command cannot be completed, as the specified device does not "
    "exist.  \n";
constexpr uint16_t kRepository = 4;

// start() has to come before vd() or a run, since it installs the controller they work on. For the
// same reason, whatever a test sets through vd() must be set after it.
class SnapShotCpRun : public vxtest::InProcessToolRunTest {
protected:
    // The caller's change is applied after the defaults below, so it can overrule them, as the row
    // without snapshot support and the repository test do.
    void start(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        installPreset("levels", [&](sim::ControllerModel& c) {
            c.snapshotSupported = true;
            for (sim::VirtualDriveModel& v : c.virtualDrives) {
                // Drive 3 is left without snapshots on purpose of the cases: it is the one they
                // enable, and the one that is neither source nor repository.
                if (v.target <= 2) {
                    v.snapshots = true;
                    v.repository = kRepository;
                    // 2048 blocks of 512 bytes are 1 MB, so each source drive reserves 1000 MB,
                    // the size that -Info prints and the amount RepositoryInformation subtracts
                    // per source.
                    v.snapshotSpace = 2048 * 1000;
                }
                if (v.target == kRepository) v.wholeSize = true;
            }
            // The default nullptr gives an empty std::function, and calling that would throw
            // std::bad_function_call.
            if (change) change(c);
        });
        // A simulated lock wait moves the clock, so each start sets it back. Otherwise the row
        // after the 1500 ms wait would begin late and its timestamps would not match.
        sim::SimClock::instance().pin(kSnapClockMs);
    }
    // Looks the drive up by target, not by position in the list. An unknown target throws, since a
    // reference cannot stand for "none".
    sim::VirtualDriveModel& vd(uint16_t target) {
        for (sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) return v;
        throw std::out_of_range("no such virtual drive");
    }
    // The run with what it printed straight to standard output (past the
    // scanner's echo of the commas of a list).
    vxtest::ToolRun runCapturingStdout(std::vector<std::string> words, std::string& direct) {
        // The "flushing" lines go to the process's standard output and do not appear in r.out, so
        // they have to be captured separately, with the run between the start and the end of the
        // capture.
        testing::internal::CaptureStdout();
        vxtest::ToolRun r = run(std::move(words));
        direct = testing::internal::GetCapturedStdout();
        // For "-L0,1,2" this drops the echoed commas ahead of the first message. If there is
        // nothing but commas, the search returns npos and the erase empties the string.
        direct.erase(0, direct.find_first_not_of(','));
        return r;
    }
    // The disk calls (as the trace file writes them) and the takes, in order.
    static std::vector<std::string> diskEvents() {
        std::vector<std::string> out;
        // Disk calls and firmware takes come from one trace, which is what lets a test assert
        // their order against each other. The test on controlCode leaves out other records that
        // carry the take's opcode.
        for (const sim::TraceRecord& t : sim::SimHost::instance().trace()) {
            if (t.disk >= 0) out.push_back(sim::SimTraceFile::line(t));
            else if (t.opcode == kDcmdLdTakeSnapshot && t.controlCode == 0) out.push_back("take\n");
        }
        return out;
    }
};

sim::SnapshotModel snapshotAt(uint16_t target, uint32_t time, const char* name) {
    sim::SnapshotModel s = sim::newEntity<sim::SnapshotModel>();
    // Adding the target keeps the ids apart for drives snapped in the same second. They are not
    // unique in general: target 1 at time t and target 0 at t + 1 get the same id.
    s.id = time + target;
    s.vd = target;
    s.time = time;
    s.name = name;
    return s;
}

// Seconds from 2000-01-01 to 2012-02-29 10:20:30, the controller's clock.
constexpr uint32_t kSnapControllerTime = 383826030;

TEST_F(SnapShotCpRun, EachLockOutcomeAroundTheTake) {
    struct Case {
        const char* name;
        sim::VolumeLock lock;
        std::vector<std::string> events;
        std::string direct;
        int64_t waitedMs;
        const char* taken;  // the lock's wait comes before the take
    };
    const std::string flushing = "flushing \\\\.\\PhysicalDrive0\n";
    // The error numbers are Windows codes: 997 is a pending operation, 258 a wait timeout, 5
    // access denied and 158 a range that is not locked. Without the lock there is no flush, yet
    // the take goes ahead and the unlock is still attempted, failing with 158. The "flushing" line
    // is printed in all four rows, so it does not prove a flush; the events do.
    const Case cases[] = {
        {"granted",
         sim::VolumeLock::Granted,
         {"disk0 lock\n", "disk0 flush\n", "take\n", "disk0 unlock\n"},
         flushing,
         0,
         "10:20:30"},
        {"granted after a wait",
         sim::VolumeLock::Pending,
         {"disk0 lock error=997\n", "disk0 lock-wait\n", "disk0 flush\n", "take\n", "disk0 unlock\n"},
         flushing + "\nFlushFileBuffers success",
         1500,
         "10:20:31"},
        {"timed out",
         sim::VolumeLock::TimedOut,
         {"disk0 lock error=997\n", "disk0 lock-wait error=258\n", "take\n", "disk0 unlock error=158\n"},
         flushing,
         30000,
         "10:21:00"},
        {"refused",
         sim::VolumeLock::Refused,
         {"disk0 lock error=5\n", "take\n", "disk0 unlock error=158\n"},
         flushing,
         0,
         "10:20:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start([&](sim::ControllerModel&) {});
        // The lock's answer belongs to the drive in the model, so it is set after start() has
        // installed that model and before the run.
        vd(0).osLock = static_cast<uint8_t>(c.lock);
        std::string direct;
        auto r = runCapturingStdout({"-Snapshot", "-TakeSnapshot", "-SnapshotName", "nightly", "-L0", "-a0"},
                                    direct);
        EXPECT_EQ(r.out, clearLine() + "Created Snapshot with name nightly Timestamp 20120229 " + c.taken +
                             " on source LD 0\n" + exitLine(0));
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(direct, c.direct);
        EXPECT_EQ(diskEvents(), c.events);
        // The clock was pinned in start(), so the difference is the simulated time that the run
        // spent waiting.
        EXPECT_EQ(sim::SimClock::instance().nowMs() - kSnapClockMs, c.waitedMs);
        ASSERT_EQ(model().snapshots.size(), 1u) << "the snapshot is taken whatever the lock answered";
        // The controller counts whole seconds, so the division drops the rest: 1500 ms adds 1 and
        // gives 10:20:31, and 30000 ms adds 30 and gives 10:21:00.
        EXPECT_EQ(model().snapshots[0].time, kSnapControllerTime + c.waitedMs / 1000);
    }
}

TEST_F(SnapShotCpRun, OneTakeOverThreeDrivesLocksAndFlushesEachDisk) {
    start();
    std::string direct;
    auto r = runCapturingStdout({"-Snapshot", "-TakeSnapshot", "-L0,1,2", "-a0"}, direct);
    EXPECT_EQ(r.out,
              clearLine() + "Created Snapshot with name  Timestamp 20120229 10:20:30 on source LD 0\n" +
                  "Created Snapshot with name  Timestamp 20120229 10:20:30 on source LD 1\n" +
                  "Created Snapshot with name  Timestamp 20120229 10:20:30 on source LD 2\n" + exitLine(0));
    EXPECT_EQ(
        direct,
        "flushing \\\\.\\PhysicalDrive0\nflushing \\\\.\\PhysicalDrive1\nflushing \\\\.\\PhysicalDrive2\n");
    // Each disk is locked and flushed before the next one is touched, and the take waits for the
    // last flush, so the three snapshots belong to one moment. The unlocks run in reverse order of
    // the locks.
    const std::vector<std::string> events = {
        "disk0 lock\n",  "disk0 flush\n", "disk1 lock\n",   "disk1 flush\n",  "disk2 lock\n",
        "disk2 flush\n", "take\n",        "disk2 unlock\n", "disk1 unlock\n", "disk0 unlock\n"};
    EXPECT_EQ(diskEvents(), events);
    // One command carries the three drives. Three separate commands could leave the same snapshots
    // in the model, so the count of commands is checked as well.
    ASSERT_EQ(sent(kDcmdLdTakeSnapshot).size(), 1u);
    EXPECT_EQ(sent(kDcmdLdTakeSnapshot)[0][0], 3u) << "three requests, no views";
    for (const sim::TraceRecord& t : sim::SimHost::instance().trace())
        if (t.opcode == kDcmdLdTakeSnapshot && t.controlCode == 0) {
            EXPECT_EQ(t.dataLength, 216u);
        }
    EXPECT_EQ(model().snapshots.size(), 3u);
}

TEST_F(SnapShotCpRun, ADriveWithoutADiskIsTakenWithoutALock) {
    start();
    // With no disk for the drive there is nothing to lock or flush, so the take is the sole event.
    // The "flushing" line is still printed, with no disk number after "PhysicalDrive".
    vd(0).osDisks = 0;
    std::string direct;
    auto r = runCapturingStdout(
        {"-Snapshot", "-TakeSnapshot", "-CreateView", "-ViewName", "morning", "-L0", "-a0"}, direct);
    // Snapshot and view come from one command and share a line of output; the snapshot got no
    // name, which leaves two spaces before "Timestamp".
    EXPECT_EQ(r.out, clearLine() + "Created Snapshot with name  Timestamp 20120229 10:20:30 on source LD 0" +
                         "   View with name morning Timestamp 20120229 10:20:30 TargetID 64\n" + exitLine(0));
    EXPECT_EQ(direct, "flushing \\\\.\\PhysicalDrive\n");
    EXPECT_EQ(diskEvents(), std::vector<std::string>{"take\n"});
    ASSERT_EQ(model().views.size(), 1u);
    EXPECT_EQ(model().views[0].target, 64u);
}

TEST_F(SnapShotCpRun, RefusalsEndWithTheirStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        // Names the command the firmware refuses. 0 stands for rows that the tool is expected to
        // turn down itself, without a take being sent.
        uint32_t failing;  // answered with kNoDevice; 0: none
        std::string printed;
        uint32_t exitCode;
        // The default lets rows leave this out, which works because it is the last member; the
        // final row alone sets it to false.
        bool supported = true;
    };
    const std::string fwNoDevice = kNoDeviceText;
    // Rows with a failing command exit with the firmware's status 12, and the others with 1. In
    // "automatic deletion with the enable" the enable succeeds and says so, and the property set
    // after it fails, so the run reports both and still ends with 12.
    const Case cases[] = {
        {"take",
         {"-Snapshot", "-TakeSnapshot", "-L0", "-a0"},
         kDcmdLdTakeSnapshot,
         "Failed to take snapshot on VD 0" + fwNoDevice,
         kNoDevice},
        {"disable",
         {"-Snapshot", "-Dsbl", "-L0", "-a0"},
         kDcmdLdDisableSnapshot,
         "Failed to disable to Snapshot on Vd object" + fwNoDevice,
         kNoDevice},
        {"delete",
         {"-Snapshot", "-DeleteSnapshot", "-all", "-force", "-L0", "-a0"},
         kDcmdLdDeleteSnapshot,
         "Failed to delete the snapshot\n" + fwNoDevice,
         kNoDevice},
        {"set a property",
         {"-Snapshot", "-SetProp", "-AutoSnapshot", "1", "-L0", "-a0"},
         kDcmdLdSetProperties,
         "\nendUpdate() failed on Vd object\n" + fwNoDevice,
         kNoDevice},
        {"clean",
         {"-Snapshot", "-Clean", "-L4", "-a0"},
         kDcmdLdCleanRepository,
         "Failed to collect the garbage for Snapshot Repository" + fwNoDevice,
         kNoDevice},
        {"automatic deletion with the enable",
         {"-Snapshot", "-Enbl", "-SnapshotRepositoryLd", "4", "-AutoDeleteOldestSnapshot", "-L3", "-a0"},
         kDcmdLdSetProperties,
         "Snapshot is Enabled\n\nendUpdate() failed on Vd object\n" + fwNoDevice,
         kNoDevice},
        {"enable without the boot drive to check the repository against",
         {"-Snapshot", "-Enbl", "-SnapshotRepositoryLd", "4", "-L3", "-a0"},
         kDcmdCtrlGetBootDrive,
         "Adapter #0: Failed to Perform Get Boot Drive Operation.\n" + fwNoDevice,
         kNoDevice},
        {"create a view",
         {"-Snapshot", "-CreateView", "-SnapshotTime", "20120229", "10:20:30", "-L0", "-a0"},
         kDcmdLdCreateView,
         "Failed to create the view\n" + fwNoDevice,
         kNoDevice},
        {"delete a view",
         {"-Snapshot", "-DeleteView", "-SnapshotTime", "20120229", "10:20:30", "-L0", "-a0"},
         kDcmdLdDeleteView,
         "Failed to delete the View\n" + fwNoDevice,
         kNoDevice},
        {"a read-only view with the snapshots",
         {"-Snapshot", "-TakeSnapshot", "-CreateView", "-RO", "-L0", "-a0"},
         0,
         "Invalid view access policy\n",
         kSnapExitFailed},
        {"a blocked view with the snapshots",
         {"-Snapshot", "-TakeSnapshot", "-CreateView", "-BLOCKED", "-L0", "-a0"},
         0,
         "Invalid view access policy\n",
         kSnapExitFailed},
        {"neither source nor repository",
         {"-Snapshot", "-Info", "-L3", "-a0"},
         0,
         "The LD 3 is neither Source VD nor Repository VD\n",
         kSnapExitFailed},
        {"a drive that does not exist",
         {"-Snapshot", "-Info", "-L20", "-a0"},
         0,
         "Adapter 0: Virtual Drive 20 Does not Exist.\n",
         kSnapExitFailed},
        {"no snapshots on the controller",
         {"-Snapshot", "-GetViewInfo", "-a0"},
         0,
         "\nThis feature is not supported\n",
         kSnapExitFailed,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with one snapshot of drive 0 and one view at target 64, both dated
        // 10:20:30, so the deletes and the view commands, which name that time, have something to
        // find.
        start([&](sim::ControllerModel& m) {
            m.snapshotSupported = c.supported;
            m.snapshots.push_back(snapshotAt(0, kSnapControllerTime, "nightly"));
            sim::SnapshotViewModel v = sim::newEntity<sim::SnapshotViewModel>();
            v.target = 64;
            v.snapshotTime = kSnapControllerTime;
            m.views.push_back(v);
        });
        // The fault is placed after start(), on the host that start() set up, and before the run
        // that has to meet it.
        if (c.failing != 0) failOnce(c.failing, kNoDevice);
        std::string direct;
        auto r = runCapturingStdout(c.words, direct);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        // This matters most for the two access policy rows, which do ask for a take: the policy
        // has to be refused before the snapshot is made, or a snapshot would remain without its
        // view.
        if (c.failing == 0) {
            EXPECT_TRUE(sent(kDcmdLdTakeSnapshot).empty());
        }
        // The boot drive must be known before the repository is accepted, so a failed query has to
        // stop the run before anything is enabled.
        if (c.failing == kDcmdCtrlGetBootDrive) {
            EXPECT_TRUE(sent(kDcmdLdEnableSnapshot).empty());
        }
        // The one snapshot is the one added above: a refused delete leaves it there, and a refused
        // take adds no second.
        EXPECT_EQ(model().snapshots.size(), 1u) << "nothing was deleted";
    }
}

TEST_F(SnapShotCpRun, SnapshotAndViewInformation) {
    start([](sim::ControllerModel& m) {
        sim::SnapshotModel first = snapshotAt(0, kSnapControllerTime - 3600, "hourly");
        // Shares are fractions of 65535: 13107 is exactly a fifth of it, hence 20%.
        first.used = 13107;  // 20 %
        first.state = 2;     // a state other than a running rollback
        sim::SnapshotModel second = snapshotAt(0, kSnapControllerTime, "nightly");
        second.state = 1;
        // 32767 of 65535 is 49.99 percent and prints as 49%, so the share is cut, not rounded. The
        // percentage appears for state 1; the snapshot in state 2 prints "Rollback" without it.
        second.rollback = 32767;  // 49 %
        second.status = 1;
        m.snapshots = {first, second};
        sim::SnapshotViewModel v = sim::newEntity<sim::SnapshotViewModel>();
        v.target = 64;
        v.vd = 0;
        // The view belongs to its snapshot by this time, not by an id. It equals the time of
        // "nightly", so "View TargetId" appears under snapshot 1 and not under snapshot 0.
        v.snapshotTime = kSnapControllerTime;
        v.time = kSnapControllerTime + 60;
        v.name = "morning";
        // 20480 blocks of 512 bytes are 10 MB.
        v.blocks = 2048 * 10;
        v.access = 7;  // no policy the controller knows
        v.status = 2;
        m.views.push_back(v);
    });
    // The flag has the opposite sense of the displayed line: keeping the oldest snapshot prints
    // "Auto Delete Oldest Snapshot: NO".
    vd(0).keepOldest = true;
    auto r = run({"-Snapshot", "-Info", "-L0", "-a0"});
    const std::string expected =
        "Snapshot Info for LD 0:\n"
        "=======================\n"
        "      OS Drive Name: Disk 0 \n"
        "      Size : 1000 MB\n"
        "      Source Target ID: 0\n"
        "      Repository Target ID: 4\n"
        "      Capacity Left: 80%\n"
        "      State: Operational\n"
        "      Auto Snapshot: NO\n"
        "      Auto Delete Oldest Snapshot: NO\n"
        "\nSnapshot 0 Information\n\n"
        "      Name: hourly\n"
        "      CreationTime: 02/29/2012 09:20:30\n"
        "      Status: Optimal\n"
        "      State: Rollback\n"
        "      Used: 20%\n"
        "\n"
        "\nSnapshot 1 Information\n\n"
        "      Name: nightly\n"
        "      CreationTime: 02/29/2012 10:20:30\n"
        "      Status: Partially Degraded\n"
        "      State: Rollback\n"
        "      Rollback: 49%\n"
        "      Used: 0%\n"
        "      View TargetId: 64\n"
        "\n"
        "View Information\n"
        "      TargetId: 64\n"
        "      OS Drive Name: Disk 11\n"
        "      Name: morning\n"
        "      CreationTime: 02/29/2012 10:21:30\n"
        "      Snapshot Name: nightly\n"
        "      Snapshot CreationTime: 02/29/2012 10:20:30\n"
        "      Capacity: 10 MB\n"
        "      Used: 0%\n"
        "      Status: Degraded\n"
        "      AccessPolicy: Unknown\n";
    EXPECT_EQ(r.out, clearLine() + expected + exitLine(0));

    // A time picks out one snapshot, printed under its own heading, without an index and without
    // the drive's part.
    r = run({"-Snapshot", "-Info", "-SnapshotTime", "20120229", "09:20:30", "-L0", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Snapshot Information\n"
                         "      Name: hourly\n"
                         "      CreationTime: 02/29/2012 09:20:30\n"
                         "      Status: Optimal\n"
                         "      State: Rollback\n"
                         "      Used: 20%\n"
                         "\n" +
                         exitLine(0));

    // The time has to match to the second: 09:20:31 misses the snapshot of 09:20:30. Finding none
    // is reported in the text alone, and the exit code stays 0.
    r = run({"-Snapshot", "-Info", "-SnapshotTime", "20120229", "09:20:31", "-L0", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Snapshot with the specified time is not available\n" + exitLine(0));

    // The list of views formats the same view differently from -Info: the status is the bare
    // number 2 instead of "Degraded", the snapshot's name is left out, and a space follows the
    // drive name.
    r = run({"-Snapshot", "-GetViewInfo", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "View Information for View 0\n"
                         "      TargetId: 64\n"
                         "      OS Drive Name: Disk 11 \n"
                         "      Name: morning\n"
                         "      CreationTime: 02/29/2012 10:21:30\n"
                         "      Snapshot CreationTime: 02/29/2012 10:20:30\n"
                         "      Capacity: 10 MB\n"
                         "      Used: 0%\n"
                         "      Status: 2\n"
                         "      AccessPolicy: Unknown\n" +
                         exitLine(0));
}

// A view list whose first record claims more records than there can be
// views is a failed read, not a buffer sized by it.
TEST_F(SnapShotCpRun, AViewListOfImpossibleLengthIsAFailedRead) {
    start([](sim::ControllerModel& m) {
        sim::SnapshotViewModel v = sim::newEntity<sim::SnapshotViewModel>();
        v.target = 64;
        m.views.push_back(v);
    });
    // The largest 32-bit count would overflow or exhaust a buffer sized from it, while 255 would
    // be easy to allocate. Refusing both shows that the count is held against a limit on views.
    for (uint32_t claimed : {0xFFFFFFFFu, 255u}) {
        SCOPED_TRACE(claimed);
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.opcode = kDcmdLdGetRepositoryInfo;
        f.offset = 4;
        f.value = claimed;
        f.remaining = sim::Fault::kAlways;
        // The host is kept between the two passes and a kAlways fault does not run out, so the
        // first one must be removed before the second claim is set.
        host().faults.clear();
        host().addFault(f);
        auto r = run({"-Snapshot", "-GetViewInfo", "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Failed to get View Information\n" + exitLine(kSnapExitFailed));
        EXPECT_EQ(sent(kDcmdLdGetRepositoryInfo).size(), 1u) << "only the first record was asked for";
    }
}

TEST_F(SnapShotCpRun, RepositoryInformation) {
    start([](sim::ControllerModel& m) {
        for (sim::VirtualDriveModel& v : m.virtualDrives) {
            // Drive 2 stops being a source while 0 and 1 remain, so two targets are mapped, and
            // the space of drive 2 can appear as a hole instead.
            if (v.target == 2) v.snapshots = false;
            if (v.target == kRepository) {
                v.holeTargets = {2};
                v.holeMb = {500};
            }
        }
    });
    auto r = run({"-Snapshot", "-Info", "-L4", "-a0"});
    // This is a reference into r, which is assigned again for the clean below. Checks on the
    // information output have to stay above that line.
    const std::string& out = r.out;
    EXPECT_EQ(r.exitCode, 0u);
    const std::string mapped =
        "\nNumber of Targets Mapped to the repository LD\n"
        "---------------------------------------------\n"
        "2 \n"
        "Source VD Information\n"
        "----------------------\n"
        "0 Name: scratch \n"
        "\n"
        "1 Name: boot \n"
        "\n";
    EXPECT_NE(
        out.find(
            "\nLogical Drive Information \n=========================\nVirtual Drive: 4 (Target Id: 4)\n"),
        std::string::npos);
    EXPECT_NE(out.find(mapped), std::string::npos);
    // The free rest is the repository's size less 1000 MB for each of the two sources and the 500
    // MB hole, worked out in blocks and divided by 2048 to give MB. It is listed as Hole 1, which
    // has no source drive and is not recoverable.
    const uint64_t freeMb = (vd(kRepository).blocks - 2 * 2048 * 1000 - 500 * 2048) / 2048;
    const std::string space =
        "Snapshot Repository Space Info\n"
        "------------------------------\n"
        "Number of fragmented spaces (holes) available: 2\n"
        "Hole 0 \n"
        "  Recoverable: YES  \n"
        "  Source Target Id: 2  \n"
        "  Size: 500MB \n"
        "Hole 1 \n"
        "  Recoverable: NO  \n"
        "  Source Target Id: 255  \n"
        "  Size: " +
        std::to_string(freeMb) + "MB \n" + exitLine(0);
    // Without this check, a shorter output would make the unsigned subtraction below wrap, and
    // substr() would throw instead of the test failing with a clear message.
    ASSERT_GE(out.size(), space.size());
    EXPECT_EQ(out.substr(out.size() - space.size()), space);

    // Cleaning gives the recoverable space back.
    r = run({"-Snapshot", "-Clean", "-L4", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "collected the garbage for Snapshot Repository" + exitLine(0));
    // The model is checked as well as the message, since the printed line does not show whether
    // the hole of drive 2 is gone.
    EXPECT_TRUE(vd(kRepository).holeTargets.empty());
}

}  // namespace
