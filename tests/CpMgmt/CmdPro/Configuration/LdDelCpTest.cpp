// -CfgLdDel and -CfgQuickstackDel on the simulated controller. `levels`
// has virtual drives 0 to 10, of which 9 and 10 are SSD cache volumes, on a
// controller with SSD caching; `default` has drives 0 and 1. Each run is the
// whole tool in this process; the refusal of a drive with snapshots goes
// straight to standard output, past the console printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/WinExpLd.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using DelChange = std::function<void(sim::ControllerModel&)>;

// The line names the drive by number and by target id. One argument serves for both because the
// two are equal in the presets used here.
std::string deleted(int v) {
    return "Adapter 0: Deleted Virtual Drive-" + std::to_string(v) + "(target id-" + std::to_string(v) +
           ")\n";
}
// Expected in DelRun::straight, not in the run's own output, so it has to be compared separately.
std::string snapshotRefusal(int v) {
    return "Snapshot is enabled on the Virtual Disk " + std::to_string(v) + ". Cannot delete Virtual Disk " +
           std::to_string(v) + "\n";
}
// The odd wording and the spaces in these messages are compared exactly as the tool prints them.
// This one belongs to a drive that a cache volume serves, when -Force is not given.
const std::string kDelServed =
    " Virtual Disk is associate with Quickstack. Please Use force option to delete \n";
const std::string kDelIsSsdCache =
    " Virtual Disk is an Quickstack. Please Use Quickstack Command for Deleting the VD \n";
const std::string kDelNotSsdCache = "VD is not Quickstack\n";
const std::string kDelNoSsdCache = "Quickstack is not supported \n";
const std::string kDelStateDescription =
    "\nFW error description: \n The specified device is in a state that doesn't support the requested "
    "command.  \n";

// Gives a pointer that can be written through, for changing a preset, or null when the target is
// missing. Callers here do not check for null, so use it only with targets the preset has: 3 and 9
// exist in `levels` but not in `default`.
sim::VirtualDriveModel* vdOf(sim::ControllerModel& c, uint16_t target) {
    for (sim::VirtualDriveModel& v : c.virtualDrives)
        if (v.target == target) return &v;
    return nullptr;
}

// Virtual drive 3 has snapshots; the SSD cache volume 9 caches drive 5.
void delSnapshotsAndCache(sim::ControllerModel& c) {
    vdOf(c, 3)->snapshots = true;
    vdOf(c, 9)->cachedTargets = {5};
}

// Ignores its arguments and answers 1, a refusal, to every call. A test that sets it and sees no
// message about the operating system shows that the question was never asked.
uint32_t delOsRefuses(uint32_t, uint32_t) { return 1; }

class LdDelCpTest : public vxtest::InProcessToolRunTest {
protected:
    // The run's output and what it printed past the console printer.
    struct DelRun {
        vxtest::ToolRun run;
        std::string straight;
    };
    // Capturing starts before the run and ends right after it, so `straight` holds just this run's
    // text. Google Test allows one capture of standard output at a time, so do not call this
    // within another capture.
    DelRun del(std::vector<std::string> words, const std::function<void()>& afterReset = nullptr) {
        testing::internal::CaptureStdout();
        DelRun r;
        r.run = run(std::move(words), afterReset);
        r.straight = testing::internal::GetCapturedStdout();
        return r;
    }
    std::vector<uint16_t> targets() {
        std::vector<uint16_t> t;
        for (const sim::VirtualDriveModel& v : model().virtualDrives) t.push_back(v.target);
        // Sorted so that the expected lists do not depend on the order in which the model keeps
        // its drives.
        std::sort(t.begin(), t.end());
        return t;
    }
    // Mailbox word 1 (the force byte) of each delete of the last run.
    std::vector<uint32_t> forceBytes() const {
        std::vector<uint32_t> bytes;
        // One entry per delete command sent, so the length of the result also tells how many
        // deletes there were.
        for (const auto& mbox : sent(kDcmdLdDelete)) bytes.push_back(mbox[1]);
        return bytes;
    }
};

TEST_F(LdDelCpTest, AllSkipsCacheVolumesRefusesSnapshotsAndStopsAtAServedDrive) {
    installPreset("levels", delSnapshotsAndCache);
    auto r = del({"-CfgLdDel", "-LALL", "-a0"});
    // Drive 3 is refused and passed over, but drive 5, which volume 9 caches, ends the command.
    // That is why 6, 7 and 8 are still there although nothing is wrong with them.
    EXPECT_EQ(r.run.out,
              clearLine() + deleted(0) + deleted(1) + deleted(2) + deleted(4) + kDelServed + exitLine(1));
    EXPECT_EQ(r.straight, snapshotRefusal(3));
    EXPECT_EQ(r.run.exitCode, 1u);
    EXPECT_EQ(targets(), (std::vector<uint16_t>{3, 5, 6, 7, 8, 9, 10}));
}

TEST_F(LdDelCpTest, ForceDeletesAServedDriveAndLeavesTheOperatingSystemOut) {
    installPreset("levels", delSnapshotsAndCache);
    // The answer set here would refuse, yet no line about the operating system is expected: with
    // -Force it is not consulted. Drive 3 shows that -Force does not override snapshots.
    auto r = del({"-CfgLdDel", "-LALL", "-Force", "-a0"}, [] { WinExpLd::setExposeAnswer(delOsRefuses); });
    std::string lines = clearLine();
    for (int v : {0, 1, 2, 4, 5, 6, 7, 8}) lines += deleted(v);
    // The snapshot refusal still makes the run a failure.
    EXPECT_EQ(r.run.out, lines + exitLine(1));
    EXPECT_EQ(r.straight, snapshotRefusal(3));
    EXPECT_EQ(targets(), (std::vector<uint16_t>{3, 9, 10}));
    // Eight deletes, one for each drive in the loop above. -Force changes the tool's own checks
    // and is not passed on to the controller.
    EXPECT_EQ(forceBytes(), std::vector<uint32_t>(8, 0)) << "ordinary drives carry force byte 0";
}

TEST_F(LdDelCpTest, EachCommandKeepsToItsKindOfDrive) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        DelChange change;
        std::string printed;
        uint32_t exit;
        std::vector<uint16_t> left;
    };
    // The snapshots on drive 3 matter to the last row alone: -L3,9 passes over 3 for its snapshots
    // and reports the missing support at 9.
    const DelChange noSsdCache = [](sim::ControllerModel& c) {
        c.maxSsdCacheGb = 0;
        vdOf(c, 3)->snapshots = true;
    };
    const std::vector<uint16_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Drives are taken in the order they are named, and the first of the wrong kind stops the
    // command. With -L1,9,2 drive 1 goes, 9 stops it and 2 stays; with -L10,0,9 volume 10 goes, 0
    // stops it and 9 stays.
    const Case cases[] = {
        {"an SSD cache volume named to -CfgLdDel",
         {"-CfgLdDel", "-L1,9,2", "-a0"},
         nullptr,
         deleted(1) + kDelIsSsdCache,
         1,
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"-CfgQuickstackDel with all takes the cache volumes only",
         {"-CfgQuickstackDel", "-LALL", "-a0"},
         nullptr,
         deleted(9) + deleted(10),
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"an ordinary drive named to -CfgQuickstackDel",
         {"-CfgQuickstackDel", "-L10,0,9", "-a0"},
         nullptr,
         deleted(10) + kDelNotSsdCache,
         1,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"without SSD caching -CfgLdDel deletes a cache volume unchecked",
         {"-CfgLdDel", "-L9", "-a0"},
         noSsdCache,
         deleted(9),
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {"without SSD caching -CfgQuickstackDel stops at its first drive without snapshots",
         {"-CfgQuickstackDel", "-L3,9", "-a0"},
         noSsdCache,
         kDelNoSsdCache,
         1,
         all},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Installed again for each row because the row before has deleted drives; a null change
        // leaves the preset as it is.
        installPreset("levels", k.change);
        auto r = del(k.words);
        EXPECT_EQ(r.run.out, clearLine() + k.printed + exitLine(k.exit));
        EXPECT_EQ(r.run.exitCode, k.exit);
        EXPECT_EQ(targets(), k.left);
    }
}

TEST_F(LdDelCpTest, SsdCacheVolumesAreDeletedWithoutTellingTheOperatingSystem) {
    installPreset("levels");
    auto r = del({"-CfgQuickstackDel", "-L9", "-a0"}, [] { WinExpLd::setExposeAnswer(delOsRefuses); });
    EXPECT_EQ(r.run.out, clearLine() + deleted(9) + exitLine(0));
    // The single delete carries force byte 0, the same as for ordinary drives.
    EXPECT_EQ(forceBytes(), std::vector<uint32_t>{0});
}

TEST_F(LdDelCpTest, AMissingDriveIsReportedAndTheOthersGo) {
    installPreset("default");
    // The preset has drives 0 and 1, so 5 does not exist. That is reported but does not count as a
    // failure: the exit code stays 0.
    auto r = del({"-CfgLdDel", "-L1,5", "-a0"});
    EXPECT_EQ(r.run.out,
              clearLine() + deleted(1) + "Adapter 0: Virtual Drive 5 Does not Exist.\n" + exitLine(0));
    EXPECT_EQ(targets(), std::vector<uint16_t>{0});
}

TEST_F(LdDelCpTest, AFailedDeletionStopsTheCommand) {
    installPreset("default");
    // The refusal hits the first delete, for drive 0. Its status becomes the exit code, and the
    // single command sent shows that drive 0 is not tried again and drive 1 not at all.
    failOnce(kDcmdLdDelete, 0x32);
    auto r = del({"-CfgLdDel", "-L0,1", "-a0"});
    EXPECT_EQ(r.run.out, clearLine() + "Adapter 0: Failed to delete Virtual Drive-0\n" +
                             kDelStateDescription + exitLine(0x32));
    EXPECT_EQ(r.run.exitCode, 0x32u);
    EXPECT_EQ(targets(), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(sent(kDcmdLdDelete).size(), 1u);
}

TEST_F(LdDelCpTest, DeletedButNotToldToTheOperatingSystem) {
    installPreset("default");
    // Without -Force the operating system is asked for an ordinary drive. Its refusal adds a line
    // but neither brings the drive back nor changes the exit code from 0.
    auto r = del({"-CfgLdDel", "-L0", "-a0"}, [] { WinExpLd::setExposeAnswer(delOsRefuses); });
    EXPECT_EQ(r.run.out,
              clearLine() + deleted(0) + "Failed while adding the configuration to OS.\n" + exitLine(0));
    EXPECT_EQ(targets(), std::vector<uint16_t>{1});
}

// The controller's drive list may count more drives than the configuration
// shows: -LALL walks only the configuration's own list.
TEST_F(LdDelCpTest, AllIsBoundedByTheConfigurationsOwnList) {
    installPreset("default");
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdLdGetList;
    f.value = 5;
    // The fault stays in force for the whole run, so the list is wrong however often the tool
    // reads it.
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    auto r = del({"-CfgLdDel", "-LALL", "-a0"});
    // Two deletions for the two drives of the preset, and no message about a drive beyond them.
    EXPECT_EQ(r.run.out, clearLine() + deleted(0) + deleted(1) + exitLine(0));
    EXPECT_TRUE(targets().empty());
}

}  // namespace
