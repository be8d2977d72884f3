// The SSD cache commands as runs of the tool on a state file: the cache
// volume a run makes and the associations it writes hold for the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"

namespace {

// Runs the tool on a host saved to a state file and judges each run by its whole output, its exit
// status and the state it leaves. A test takes a host from host() or a preset, changes it and
// calls save(), which must come before the run because the tool reads the saved state. expectRun()
// then runs one command, and cacheVolume() loads the state again to find what that command wrote.
// Since the state outlives a run, later steps of a test build on earlier ones.
const std::string kSscdConfigureFailed = "\nAdapter 0: Configure Adapter Failed\n";

class SsdCacheRun : public vxtest::CommandRun {
protected:
    // The `default` host with manual association allowed; its free SSDs sit
    // in slots 5 (SAS) and 6 (SATA), its disks in slots 0 to 4.
    sim::HostState host() {
        sim::HostState s = preset("default");
        s.controllers.at(0).ssdCacheAssociationSupported = true;
        return s;
    }
    // Each call loads the state file anew, so the answer reflects the latest run. The result
    // points into cache_ and holds only until the next call replaces that copy; it is null when
    // controller 0 has no cache volume.
    const sim::VirtualDriveModel* cacheVolume() {
        cache_ = load();
        for (const sim::VirtualDriveModel& v : cache_.controllers.at(0).virtualDrives)
            if (v.ssdCache) return &v;
        return nullptr;
    }
    void expectRun(const std::vector<std::string>& args, const std::string& out, int code) {
        auto r = tool(args);
        // The output is compared whole, not searched, so an extra or missing line fails the test
        // as well as a wrong one.
        EXPECT_EQ(r.out, vxtest::kClearLine + out + vxtest::exitLine(code));
        EXPECT_EQ(r.status, code);
    }

    // Keeps the loaded state alive behind the pointer cacheVolume() returns. It holds nothing
    // useful until cacheVolume() has been called.
    sim::HostState cache_;
};

TEST_F(SsdCacheRun, VolumeIsCreatedAndDrivesAssignedToIt) {
    save(host());
    // One command does two jobs here: it creates the volume and, through -assign -L0, associates
    // drive 0 with it, so two success lines are expected. The preset already has two virtual
    // drives, and the new one becomes VD 2.
    expectRun({"-CfgQuickstackAdd", "-Physdrv[252:5]", "-Name", "fast", "-assign", "-L0", "-a0"},
              "Adapter 0: Created VD 2\nSuccessfully assigned VD to Cache  \n", 0);
    const sim::VirtualDriveModel* volume = cacheVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->target, 2u);
    EXPECT_EQ(volume->name, "fast");
    // The command names no write policy, and write through is what the volume then gets.
    EXPECT_EQ(volume->writePolicy, static_cast<uint8_t>(sim::WritePolicy::WriteThrough));
    EXPECT_EQ(volume->cachedTargets, std::vector<uint32_t>{0});
    // cache_ is the state cacheVolume() loaded a few lines above, so this reads the size after the
    // run.
    EXPECT_GT(cache_.controllers.at(0).currentSsdCacheGb, 0);
}

// A name longer than a volume's record holds leaves the volume unnamed;
// forced write back is no write back the controller must support.
TEST_F(SsdCacheRun, LongNameAndForcedWriteBack) {
    sim::HostState s = host();
    s.controllers.at(0).ssdCacheWriteBackSupported = false;
    save(s);
    // The name has 20 characters. The run still succeeds and creates the volume; just the name is
    // dropped, without a message.
    expectRun({"-CfgQuickstackAdd", "-Physdrv[252:5]", "-Name", "twentycharacterslong", "ForcedWB", "-a0"},
              "Adapter 0: Created VD 2\n", 0);
    const sim::VirtualDriveModel* volume = cacheVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->name, "");
    EXPECT_EQ(volume->writePolicy, static_cast<uint8_t>(sim::WritePolicy::AlwaysWriteBack));
}

TEST_F(SsdCacheRun, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each one
        // alters the controller it is handed.
        void (*fixture)(sim::ControllerModel&);
        std::vector<std::string> args;
        std::string out;
    };
    // Valid commands shared by several cases: on the unchanged host the creation would go through,
    // so a refusal comes from what the fixture changed.
    const std::vector<std::string> create = {"-CfgQuickstackAdd", "-Physdrv[252:5]", "-a0"};
    const std::vector<std::string> assign = {"-Quickstack", "-assign", "-L0", "-a0"};
    // Cases with an empty fixture are refused for what the command itself asks, such as slot 2, a
    // disk, beside the SSD in slot 5. A refused RAID level prints two lines, its reason and then
    // the configuration failure, while the other refusals print one.
    const Case cases[] = {
        {"no SSD caching, creation", [](sim::ControllerModel& c) { c.ssdCacheSupported = false; }, create,
         "SSC is not supported \n"},
        {"no SSD caching, association", [](sim::ControllerModel& c) { c.ssdCacheSupported = false; }, assign,
         "SSC is not supported \n"},
        {"the cache at its largest", [](sim::ControllerModel& c) { c.currentSsdCacheGb = c.maxSsdCacheGb; },
         create, "Maximum SSC is already configured to 512 \n"},
        {"the cache at its largest, association",
         [](sim::ControllerModel& c) { c.currentSsdCacheGb = c.maxSsdCacheGb; }, assign,
         "Maximum SSC is already configured to 512 \n"},
        {"a hard disk among the drives",
         [](sim::ControllerModel&) {},
         {"-CfgQuickstackAdd", "-Physdrv[252:5,252:2]", "-a0"},
         "Adapter 0: Device at Enclosure - 252, Slot - 2 is not Solid State Device.\n"},
        {"write back without support",
         [](sim::ControllerModel& c) { c.ssdCacheWriteBackSupported = false; },
         {"-CfgQuickstackAdd", "-Physdrv[252:5]", "WB", "-a0"},
         "SSC is not supported WriteBack Mode \n"},
        {"RAID 1 without write back",
         [](sim::ControllerModel& c) { c.ssdCacheWriteBackSupported = false; },
         {"-CfgQuickstackAdd", "-r1", "-Physdrv[252:5]", "-a0"},
         "Unsupported RAID level \n" + kSscdConfigureFailed},
        {"RAID 5 without its own support",
         [](sim::ControllerModel& c) { c.ssdCacheRaid5Supported = false; },
         {"-CfgQuickstackAdd", "-r5", "-Physdrv[252:5]", "-a0"},
         "Unsupported RAID level \n" + kSscdConfigureFailed},
        {"a drive that is not there",
         [](sim::ControllerModel&) {},
         {"-CfgQuickstackAdd", "-Physdrv[252:9]", "-a0"},
         "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n"},
        {"no cache volume to associate with", [](sim::ControllerModel&) {}, assign,
         "Failed to associate the VD as there is no Quickstack\n"},
        {"manual association not allowed",
         [](sim::ControllerModel& c) { c.ssdCacheAssociationSupported = false; }, assign,
         "Manual SSC Association is not allowed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps one fixture's change from deciding the next case's
        // refusal.
        sim::HostState s = host();
        c.fixture(s.controllers.at(0));
        save(s);
        expectRun(c.args, c.out, 1);
        const sim::ControllerModel after = load().controllers.at(0);
        // Two is the number of virtual drives in the preset; a volume created in spite of the
        // refusal would make it three.
        EXPECT_EQ(after.virtualDrives.size(), 2u);
    }
}

// One run after the other on one controller, each seeing what the ones
// before it left: the association list as each writes it.
TEST_F(SsdCacheRun, AssociationsAssignedAndRemoved) {
    sim::HostState s = host();
    // Two SSDs of one interface, so that the volume may be RAID 1.
    s.controllers.at(0).drives.at(6).interface = static_cast<uint8_t>(sim::DriveInterface::Sas);
    save(s);
    // Creates VD 2 with no associations, the starting point of the steps below.
    expectRun({"-CfgQuickstackAdd", "-r1", "-Physdrv[252:5,252:6]", "WB", "-a0"}, "Adapter 0: Created VD 2\n",
              0);
    struct Step {
        std::vector<std::string> args;
        std::string out;
        int code;
        // The volume's association list expected after the step, in stored order.
        std::vector<uint32_t> cached;
    };
    // The order of the steps matters, as each starts from the list the one before it left.
    // Assigning all drives to {1} skips drive 1, already there, and appends 0, giving {1, 0};
    // removing 1 then leaves {0}. Removing all succeeds even on an empty list, while removing one
    // drive from an empty list fails. The cache volume can't be associated with itself: among
    // others it is skipped with a notice, alone it fails the run.
    const Step steps[] = {
        {{"-Quickstack", "-remove", "-L1", "-a0"}, "failed to remove VD from Cache\n", 1, {}},
        {{"-Quickstack", "-assign", "-L1", "-a0"}, "Successfully assigned VD to Cache  \n", 0, {1}},
        {{"-Quickstack", "-assign", "-L1", "-a0"}, "failed to add VD to Cache \n", 1, {1}},
        {{"-Quickstack", "-remove", "-L0", "-a0"}, "VD is not associated with Quickstack\n", 1, {1}},
        {{"-Quickstack", "-assign", "-L5", "-a0"}, "Adapter 0: Virtual Drive 5 Does not Exist.\n", 1, {1}},
        {{"-Quickstack", "-assign", "-LALL", "-a0"},
         " VD : 2  is SSCD VD, Can't associate to Quickstack Pool\nSuccessfully assigned VD to Cache  \n",
         0,
         {1, 0}},
        {{"-Quickstack", "-remove", "-L1", "-a0"}, "Successfully removed VD from Cache  \n", 0, {0}},
        {{"-Quickstack", "-remove", "-LALL", "-a0"}, "Successfully removed VD from Cache  \n", 0, {}},
        {{"-Quickstack", "-remove", "-LALL", "-a0"}, "Successfully removed VD from Cache  \n", 0, {}},
        {{"-Quickstack", "-assign", "-L2", "-a0"},
         " VD : 2  is SSCD VD, Can't associate to Quickstack Pool\nfailed to add VD to Cache \n",
         1,
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[1] + " " + step.args[2]);
        expectRun(step.args, step.out, step.code);
        // Fetched again after each run, since the pointer from the previous step refers to state
        // that has been replaced.
        const sim::VirtualDriveModel* volume = cacheVolume();
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->cachedTargets, step.cached);
    }
}

// More drives than whole 12-byte records of the list fit in the firmware's
// longest list: all of them are still associated.
TEST_F(SsdCacheRun, ManyDrivesAssociatedAtOnce) {
    sim::HostState s = preset("large");
    sim::ControllerModel& c = s.controllers.at(0);
    c.ssdCacheAssociationSupported = true;
    // The volume is written straight into the model instead of being created by a run, so the
    // cache size in use has to be set by hand too.
    c.currentSsdCacheGb = 1;
    c.virtualDrives.back().ssdCache = true;
    const uint32_t volume = c.virtualDrives.back().target;
    save(s);
    expectRun({"-Quickstack", "-assign", "-LALL", "-a0"},
              " VD : " + std::to_string(volume) +
                  "  is SSCD VD, Can't associate to Quickstack Pool\nSuccessfully assigned VD to Cache  \n",
              0);
    const sim::VirtualDriveModel* cache = cacheVolume();
    ASSERT_NE(cache, nullptr);
    // The cache volume is itself one of the virtual drives but never its own member, hence one
    // less than the total.
    EXPECT_EQ(cache->cachedTargets.size(), cache_.controllers.at(0).virtualDrives.size() - 1);
}

}  // namespace
