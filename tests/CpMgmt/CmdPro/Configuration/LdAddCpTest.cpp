// -CfgLdAdd and -CfgSpanAdd on the simulated `default` controller, mostly
// with its configuration taken away: then its eight drives in enclosure 252
// (device id = slot) are unconfigured good: 0, 1 and 7 SAS disks, 2 to 4
// SATA disks, 5 a SAS SSD and 6 a SATA SSD. Each run is the whole tool
// in this process; the next run sees what the last one left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/os/SimClock.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using Change = std::function<void(sim::ControllerModel&)>;

// 1 GB is 2^30 / 512 = 2^21 blocks, so 100 GB is 100 * 2097152 = 209715200. Sizes compared with
// this are what the virtual drive offers, not the raw space its mirror takes up.
constexpr uint64_t k100Gb = 209715200;  // in 512-byte blocks

// The three lists and the drive states have to change together: an emptied configuration with
// drives still marked as members or spares would not give the tool free drives to build on.
void unconfigured(sim::ControllerModel& c) {
    c.virtualDrives.clear();
    c.arrays.clear();
    c.spares.clear();
    for (sim::DriveModel& d : c.drives) d.state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
}

class LdAddCpTest : public vxtest::InProcessToolRunTest {
protected:
    // `more` runs last, after the configuration is gone and both power-saving flags are on, so a
    // case can override what is set here. An empty function is skipped, which lets a case without
    // a change of its own pass one.
    void fresh(const Change& more = nullptr) {
        installPreset("default", [&](sim::ControllerModel& c) {
            unconfigured(c);
            c.vdPowerSaveSupported = true;
            c.powerSaveMaxNoCacheSupported = true;
            if (more) more(c);
        });
    }
    // Tests pass the lines between the cleared line and the exit line. The comparisons are on the
    // whole output, so an extra or missing line fails the test too.
    std::string ok(const std::string& lines) { return clearLine() + lines + exitLine(0); }
    std::string failed(const std::string& lines, uint32_t code) {
        return clearLine() + lines + exitLine(code);
    }
    // Looks a drive up by target id, not by its place in the list, and gives null when there is
    // none; tests check for null before reading through it. The pointer leads into the model's
    // list, so look it up again after another run.
    const sim::VirtualDriveModel* vd(uint16_t target) {
        for (const sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) return &v;
        return nullptr;
    }
};

// The leading newline is part of the message and leaves a blank line after the "Created VD" lines.
const std::string kConfigured = "\nAdapter 0: Configured the Adapter!!\n";
const std::string kConfigureFailed = "\nAdapter 0: Configure Adapter Failed\n";

TEST_F(LdAddCpTest, SeveralSizesAndAHotSpareOnFreshDrives) {
    fresh();
    // One -sz per virtual drive: two sizes on the same two disks make VD 0 and VD 1. The expected
    // lines also fix the order of work, with the spare assigned after the first drive and before
    // the second.
    auto r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-sz100GB", "-sz50GB", "-Hsp[252:7]", "-a0"});
    EXPECT_EQ(r.out, ok("Adapter 0: Created VD 0\n"
                        "Adapter: 0: Set Physical Drive at EnclId-252 SlotId-7 as Hot Spare Success.\n"
                        "Adapter 0: Created VD 1\n" +
                        kConfigured));
    ASSERT_EQ(model().virtualDrives.size(), 2u);
    ASSERT_NE(vd(0), nullptr);
    ASSERT_NE(vd(1), nullptr);
    EXPECT_EQ(vd(0)->level, static_cast<uint8_t>(sim::RaidLevel::Raid1));
    EXPECT_EQ(vd(0)->blocks, k100Gb);
    EXPECT_EQ(vd(1)->blocks, k100Gb / 2);
    EXPECT_EQ(vd(0)->spans, vd(1)->spans) << "both on the one new disk group";
    ASSERT_EQ(model().spares.size(), 1u);
    EXPECT_EQ(model().spares[0].drive, 7);
    EXPECT_EQ(model().spares[0].type, static_cast<uint8_t>(sim::SpareType::Dedicated));
    // A dedicated spare lists the arrays it protects, and a virtual drive lists the arrays it lies
    // on. With one new array both lists hold the same single id.
    EXPECT_EQ(model().spares[0].arrays, vd(0)->spans);
    EXPECT_TRUE(model().spares[0].revertible);

    // The next run finds the drives forming a disk group: the new drive goes
    // to its free space.
    auto again = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-sz10GB", "-a0"});
    // Targets 0 and 1 are taken by the run before, so the new drive becomes VD 2. It has to share
    // the array of VD 0, because naming the same two disks again must not start a second disk
    // group.
    EXPECT_EQ(again.out, ok("Adapter 0: Created VD 2\n" + kConfigured));
    ASSERT_NE(vd(2), nullptr);
    EXPECT_EQ(vd(2)->spans, vd(0)->spans);
}

TEST_F(LdAddCpTest, AfterLdPlacesEachNewDriveBehindTheOneBefore) {
    fresh();
    // This run only prepares VD 0 and VD 1. It is an ASSERT because -AfterLd1 below needs VD 1 to
    // exist.
    ASSERT_EQ(run({"-CfgLdAdd", "-r0[252:2,252:3]", "-sz10GB", "-sz10GB", "-a0"}).exitCode, 0u);
    // The second and third take the segments right behind the one before.
    auto r = run({"-CfgLdAdd", "-r0[252:2,252:3]", "-sz20GB", "-sz30GB", "-AfterLd1", "-a0"});
    EXPECT_EQ(r.out, ok("Adapter 0: Created VD 2\nAdapter 0: Created VD 3\n" + kConfigured));
    ASSERT_NE(vd(3), nullptr);
    // 30 GB in 512-byte blocks: 30 * 2^21 = 62914560. VD 3 comes from the second -sz of the run,
    // so this also shows that the sizes are used in the order given.
    EXPECT_EQ(vd(3)->blocks, 30ull << 21);
}

TEST_F(LdAddCpTest, SpannedDriveOverTwoArrays) {
    fresh();
    // The first array is a pair of SAS disks and the second a pair of SATA disks: the kinds differ
    // between the spans but not within one. Without -sz the command still makes a single drive.
    auto r = run({"-CfgSpanAdd", "-r10", "-Array0[252:0,252:1]", "-Array1[252:2,252:3]", "-a0"});
    EXPECT_EQ(r.out, ok("Adapter 0: Created VD 0\n" + kConfigured));
    ASSERT_NE(vd(0), nullptr);
    EXPECT_EQ(vd(0)->spans.size(), 2u);
}

// Each refusal prints the message of its rule and ends with its result;
// nothing is made.
TEST_F(LdAddCpTest, RefusalsLeaveTheConfigurationAlone) {
    // `printed` is what stands between the cleared line and the exit line, and `exit` is the
    // number in the exit line. `change` adjusts the emptied controller before the run.
    struct Case {
        const char* name;
        std::vector<std::string> words;
        Change change;
        std::string printed;
        uint32_t exit;
    };
    const Change none;
    // Not all refusals close with kConfigureFailed: the spanned level on one list, the mix of
    // drives and the power saving on solid-state drives print their own message alone. Slot 20 is
    // missing because the eight drives sit in slots 0 to 7, and strip size 96 lies between the
    // powers 64 and 128.
    const Case cases[] = {
        {"a spanned level on one drive list",
         {"-CfgLdAdd", "-r10[252:0,252:1]", "-a0"},
         none,
         "\nAt least two arrays must be specified to configure spanned VD.\n",
         30},
        {"arrays of different lengths",
         {"-CfgSpanAdd", "-r10", "-Array0[252:0,252:1]", "-Array1[252:2,252:3,252:4]", "-a0"},
         none,
         kConfigureFailed,
         9},
        {"a slot without a drive",
         {"-CfgLdAdd", "-r1[252:0,252:20]", "-a0"},
         none,
         "\nDevice at [252 : 20] is not Disk\n" + kConfigureFailed,
         12},
        {"configured and unconfigured drives",
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-a0"},
         [](sim::ControllerModel& c) { c.drives[0].state = static_cast<uint8_t>(sim::DriveState::HotSpare); },
         "Mix of configured and unconfigured drives are not possible.\n",
         11},
        {"a strip size that is no power of two",
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-strpsz96", "-a0"},
         none,
         kConfigureFailed,
         3},
        {"a size above the largest",
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-sz10TB", "-a0"},
         none,
         kConfigureFailed,
         13},
        {"maximum power saving on solid-state drives",
         {"-CfgLdAdd", "-r1[252:5,252:6]", "-Maximum", "-a0"},
         none,
         "Invalid power savings level input.\n",
         1},
        {"a shielded drive",
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-a0"},
         [](sim::ControllerModel& c) { c.drives[1].state = static_cast<uint8_t>(sim::DriveState::Shield); },
         "Cannot create configuration with disks in Shielded state. \n" + kConfigureFailed,
         1},
        // A drive the planner leaves out refuses the whole request: the
        // drive is never made on fewer drives than were named.
        {"a drive without protection information under -enblPI",
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-enblPI", "-a0"},
         [](sim::ControllerModel& c) {
             // The controller must support protection information and drive 0 must be eligible, so
             // that drive 1 is the one reason for the refusal.
             c.piSupported = true;
             c.drives[0].piEligible = true;
         },
         kConfigureFailed,
         3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new controller for each row, or a state set by one row, such as the hot spare or the
        // shielded drive, would carry over into the next.
        fresh(k.change);
        auto r = run(k.words);
        EXPECT_EQ(r.out, failed(k.printed, k.exit));
        EXPECT_TRUE(model().virtualDrives.empty());
        // No configuration was sent at all, so the refusal comes from the tool's own checks and
        // not from the firmware turning the request down.
        EXPECT_TRUE(sent(kDcmdCfgAdd).empty());
    }
}

// The controller's power-saving capabilities and manufacturing defaults
// against the record's policy.
TEST_F(LdAddCpTest, PowerSaveRules) {
    struct Case {
        const char* name;
        // Null leaves the option off the command line, which is a different case from naming a
        // policy.
        const char* policy;
        bool vdPowerSave;
        bool maxWithoutCaching;
        // Goes into the controller's manufacturing defaults. In the rows below 0x08 goes with the
        // refusal of a per-drive choice and 0x10 with the refusal of maximum saving.
        uint8_t mfgOptions;
        std::string printed;  // empty: created
        // The policy value expected in the created drive; rows that expect a refusal do not read
        // it.
        uint8_t stored;
    };
    // Capabilities matter even when nothing is refused: -Maximum without the no-caching capability
    // is stored as 6. With no policy named, the stored value is 0 on a controller with power
    // saving and 254 on one without, where even defaults of 0xFF refuse nothing.
    const Case cases[] = {
        {"no support for a given policy", "-Automatic", false, false, 0,
         "Adapter does not support Power savings on logical drives.\n", 0},
        {"no per-drive level", "-Automatic", true, true, 0x08,
         "Power savings level cannot be selected on per logical drive basis.\n", 0},
        {"maximum not allowed", "-Maximum", true, true, 0x10,
         "Maximum power saving on logical drives is not allowed\n", 0},
        {"without caching unsupported", "-MaximumWithoutCaching", true, false, 0,
         "Invalid power savings level input.\n", 0},
        {"maximum falls back to without caching", "-Maximum", true, false, 0, "", 6},
        {"automatic", "-Automatic", true, true, 0, "", 1},
        {"no policy on a controller with power saving", nullptr, true, true, 0, "", 0},
        {"no policy on a controller without it", nullptr, false, false, 0xFF, "", 254},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // These assignments replace the two flags that fresh() has just turned on, which works
        // because it calls this function last.
        fresh([&](sim::ControllerModel& c) {
            c.vdPowerSaveSupported = k.vdPowerSave;
            c.powerSaveMaxNoCacheSupported = k.maxWithoutCaching;
            c.mfgPowerSaving = k.mfgOptions;
        });
        std::vector<std::string> words{"-CfgLdAdd", "-r1[252:0,252:1]"};
        if (k.policy != nullptr) words.push_back(k.policy);
        words.push_back("-a0");
        auto r = run(words);
        if (!k.printed.empty()) {
            EXPECT_EQ(r.out, failed(k.printed + kConfigureFailed, 1));
            EXPECT_TRUE(model().virtualDrives.empty());
            // A refused row has no drive to look at, and the ASSERT_NE below would end the whole
            // test rather than this row.
            continue;
        }
        EXPECT_EQ(r.out, ok("Adapter 0: Created VD 0\n" + kConfigured));
        ASSERT_NE(vd(0), nullptr);
        EXPECT_EQ(vd(0)->powerSave, k.stored);
    }
}

// Strip sizes and sizes are counted in the drives' own blocks.
TEST_F(LdAddCpTest, StripAndSizeOnDrivesWith4096ByteBlocks) {
    struct Case {
        std::vector<std::string> options;
        uint16_t stripKb;
        uint64_t blocks;
    };
    // 100 GB is 209715200 / 8 = 26214400 blocks of 4096 bytes. A result still counted in 512-byte
    // blocks would be eight times too large.
    const Case cases[] = {
        {{"-strpsz64", "-sz100GB"}, 64, k100Gb / 8},
        {{"-sz100GB"}, 256, k100Gb / 8},  // the default strip (256 KB) keeps its size in bytes
    };
    for (const Case& k : cases) {
        fresh([](sim::ControllerModel& c) {
            for (sim::DriveModel& d : c.drives) {
                d.blockSize = 4096;
                // Blocks eight times larger need an eighth of the count, so each disk keeps its
                // capacity in bytes and 100 GB still fits.
                d.blocks /= 8;
            }
        });
        std::vector<std::string> words{"-CfgLdAdd", "-r1[252:0,252:1]"};
        words.insert(words.end(), k.options.begin(), k.options.end());
        words.push_back("-a0");
        auto r = run(words);
        EXPECT_EQ(r.out, ok("Adapter 0: Created VD 0\n" + kConfigured));
        ASSERT_NE(vd(0), nullptr);
        // The strip is kept in KB, so the drives' block size must not show in it: 64 stays 64.
        EXPECT_EQ(vd(0)->stripKb, k.stripKb);
        EXPECT_EQ(vd(0)->blocks, k.blocks);
    }
}

// Spun-down drives are spun up first; the waits go to the virtual clock.
TEST_F(LdAddCpTest, SpinUpBeforeCreating) {
    const Change spunDown = [](sim::ControllerModel& c) {
        c.pdSpinUpSupported = true;
        c.drives[0].spunDown = true;
        c.drives[1].spunDown = true;
    };
    fresh(spunDown);
    // The clock is pinned after the controller is installed and right before the start time is
    // read, so the difference measured below comes from the run alone.
    sim::SimClock::instance().pin(1767225600000);
    const int64_t before = sim::SimClock::instance().nowMs();
    auto r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-a0"});
    EXPECT_EQ(r.out, ok("\nSpin up of 2 drives is successful\nAdapter 0: Created VD 0\n" + kConfigured));
    EXPECT_FALSE(model().drives[0].spunDown);
    // One successful spin-up of two drives costs 5000 ms of virtual time; the test itself does not
    // sit through it.
    EXPECT_EQ(sim::SimClock::instance().nowMs() - before, 5000);

    fresh(spunDown);
    // Each failure is used up by one request. Both statuses make the tool report progress, wait
    // and ask again, so the third request succeeds and the drive is still created.
    failOnce(kDcmdPdSpinUp, 0x56);
    failOnce(kDcmdPdSpinUp, 0x55);
    r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-a0"});
    EXPECT_EQ(r.out, ok("\nAnother set of PD's is being Spun Up by Controller\n"
                        "\nSpun Down PD's are being Spun Up for Configuration\n"
                        "Out of 2 PD's Spun Down 2 PD's are Spun Up so far\n"
                        "\nSpin up of 2 drives is successful\nAdapter 0: Created VD 0\n" +
                        kConfigured));

    fresh(spunDown);
    // Unlike the two statuses above, this one is final: there is no further attempt and no virtual
    // drive is made.
    failOnce(kDcmdPdSpinUp, 0x04);
    r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-a0"});
    // The firmware's status then describes itself before the exit line.
    const std::string expected = clearLine() + "\n Failed to spin up PD's\n" + kConfigureFailed;
    // Only the start is compared. If the output is shorter than expected, substr returns what
    // there is and the comparison fails without an exception.
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_TRUE(model().virtualDrives.empty());
}

// A spare that is not there: the virtual drive stays, the command fails.
TEST_F(LdAddCpTest, MissingHotSpareFailsTheCommand) {
    fresh();
    auto r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-Hsp[252:20]", "-a0"});
    // Spares are assigned after the creation, so "Created VD 0" comes first. A missing slot gives
    // result 12 here, as it does for a missing member drive, but there it is refused before
    // anything is made.
    EXPECT_EQ(r.out, failed("Adapter 0: Created VD 0\n\n\n"
                            "Adapter 0: Device at Enclosure - 252, Slot - 20 is not found.\n"
                            "Adapter: 0: Set Physical Drive at EnclId-252 SlotId-20 as Hot Spare Failed.\n" +
                                kConfigureFailed,
                            12));
    EXPECT_NE(vd(0), nullptr);
    EXPECT_TRUE(model().spares.empty());
}

TEST_F(LdAddCpTest, CacheWithoutAnSsdCacheDrive) {
    fresh([](sim::ControllerModel& c) {
        // Both settings are needed so that the command fails for want of a cache volume and not
        // because the controller lacks caching. fresh() has removed all virtual drives, cache
        // volumes included.
        c.maxSsdCacheGb = 512;
        c.ssdCacheAssociationSupported = true;
    });
    auto r = run({"-CfgLdAdd", "-r1[252:0,252:1]", "-Cache", "-a0"});
    // The drive is made first and associated with a cache afterwards, so it outlives the failure.
    // This path ends with its own message, without the "Configure Adapter Failed" line.
    EXPECT_EQ(r.out,
              failed("Adapter 0: Created VD 0\nFailed to associate the VD as there is no Quickstack\n", 1));
    EXPECT_NE(vd(0), nullptr);
}

}  // namespace
