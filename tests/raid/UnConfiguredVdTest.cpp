// The planners for new virtual drives on the simulated host: their defaults,
// the levels and drives that the drive-mixing rules leave usable, the span
// checks, the largest size and the size a request becomes, and validation;
// on unconfigured drives and on a free segment of a disk group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "core/CBFunctor.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/DiskGroup.h"
#include "raid/DriveMixRules.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"
#include "raid/RmDataFactory.h"
#include "raid/UnConfiguredVd.h"
#include "sim/model/SimModel.h"

namespace {

using sim::DriveInterface;
using sim::DriveMedia;
using Change = std::function<void(sim::ControllerModel&)>;
using Spans = std::vector<std::vector<uint16_t>>;

// Level codes as the planner takes and returns them. The spanned levels are not their decimal
// names: RAID 10 is 32, RAID 50 is 33 and RAID 60 is 34.
constexpr uint8_t kRaid0 = 0, kRaid1 = 1, kRaid5 = 5, kRaid6 = 6, kRaid10 = 32, kRaid50 = 33, kRaid60 = 34;

struct DriveSpec {
    DriveInterface interface = DriveInterface::Sas;
    DriveMedia media = DriveMedia::Hdd;
    uint64_t blocks = 1000000;
};
const DriveSpec kSasHdd{DriveInterface::Sas, DriveMedia::Hdd};
const DriveSpec kSataHdd{DriveInterface::Sata, DriveMedia::Hdd};
const DriveSpec kSasSsd{DriveInterface::Sas, DriveMedia::Ssd};
const DriveSpec kSataSsd{DriveInterface::Sata, DriveMedia::Ssd};

std::vector<DriveSpec> times(size_t n, DriveSpec d) { return std::vector<DriveSpec>(n, d); }
// Takes the left side by value and appends to that copy. The order matters, because startWith uses
// the position as device id: times(4, kSasHdd) + times(2, kSataHdd) gives SAS drives 0 to 3 and
// SATA drives 4 and 5.
std::vector<DriveSpec> operator+(std::vector<DriveSpec> a, const std::vector<DriveSpec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The mixing permissions of a controller: SSD with HDD, SAS with SATA SSD,
// SAS with SATA HDD.
struct Mix {
    // The cases fill these by position, so {1, 0, 1} lets SSDs join disks and SAS disks join SATA
    // disks, but keeps SAS and SATA SSDs apart.
    bool ssdHdd, sasSataSsd, sasSataHdd;
};

// Starts a simulated controller with a chosen set of drives and keeps one planner on it. startWith
// must run first, since the other helpers use the planner and the manager it sets; plan then gives
// the planner a level and spans, and the test asks for sizes or validation.
class PlannerTest : public vxtest::RaidTest {
protected:
    ~PlannerTest() override {
        // The planner goes first because it still points at spans_. The span lists and the outer
        // list belong to the fixture; the drives in them do not and are left alone.
        delete planner_;
        for (ArrayList<PhysicalDevice*>* span : spanLists_) delete span;
        delete spans_;
    }

    // A controller without configuration whose drives are `drives`, drive n
    // in slot n, counted without coercion; the planner made on it has
    // collected them. Each start begins a new run of the RAID model.
    void startWith(const std::vector<DriveSpec>& drives, const Change& change = nullptr) {
        delete planner_;
        // Cleared at once, so that a failed assertion further down does not leave the destructor a
        // pointer to delete a second time.
        planner_ = nullptr;
        RaidManager::forgetRegistrations();
        DriveMixRules::deleteAll();
        startPreset("default", [&](sim::ControllerModel& c) {
            c.virtualDrives.clear();
            c.spares.clear();
            c.arrays.clear();
            // A copy, not a reference: the list it comes from is cleared on the next line.
            const sim::DriveModel pattern = c.drives.front();
            c.drives.clear();
            // Slot n holds drive n, so the enclosure needs at least as many slots as a case has
            // drives.
            c.enclosures.front().slots = 32;
            for (size_t i = 0; i < drives.size(); ++i) {
                sim::DriveModel d = pattern;
                d.id = static_cast<uint16_t>(i);
                d.slot = static_cast<uint8_t>(i);
                d.interface = static_cast<uint8_t>(drives[i].interface);
                d.media = static_cast<uint8_t>(drives[i].media);
                d.blocks = drives[i].blocks;
                d.state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
                // Steps of 16 keep the addresses of the drives distinct.
                d.sasAddress = pattern.sasAddress + 16 * i;
                c.drives.push_back(d);
            }
            c.coercion = 0;
            // Runs last, so a test can override anything set above, the coercion included.
            if (change) change(c);
        });
        manager_ = RaidManager::getInstance(controller());
        ASSERT_NE(manager_, nullptr);
        // The planner is made and collects its drives only after the refresh, when the manager has
        // read the drives of the new model.
        ASSERT_EQ(manager_->refresh(), 0u);
        planner_ = UnConfiguredVd::createOnFreshPds(controller());
        ASSERT_NE(planner_, nullptr);
        ArrayList<PhysicalDevice*>* kept = nullptr;
        ASSERT_EQ(planner_->collectUnconfiguredPds(&kept), 0u);
    }
    void startWith(const std::vector<DriveSpec>& drives, Mix mix, const Change& change = nullptr) {
        // The mixing flags are set before `change` runs, so a test can add limits such as the RAID
        // 6 minimum on top of them.
        startWith(drives, [&](sim::ControllerModel& c) {
            c.mixSsdHdd = mix.ssdHdd;
            c.mixSasSataSsd = mix.sasSataSsd;
            c.mixSasSataHdd = mix.sasSataHdd;
            if (change) change(c);
        });
    }

    // Installs spans of the drives with these device ids.
    void setSpans(const Spans& spans) {
        // One outer list serves all calls and is emptied for each new plan. Emptying it frees no
        // span: the old ones stay in spanLists_ until the destructor deletes them.
        if (spans_ == nullptr) spans_ = new ArrayList<ArrayList<PhysicalDevice*>*>();
        while (spans_->getCount() != 0) spans_->removeAt(0);
        for (const std::vector<uint16_t>& ids : spans) {
            auto* span = new ArrayList<PhysicalDevice*>();
            spanLists_.push_back(span);
            for (uint16_t id : ids) span->add(manager_->getPd(id));
            spans_->add(span);
        }
        *planner_->getSpanListRef() = spans_;
    }
    // The planned level, drives per span and spans, with strips of 2^7
    // blocks.
    void plan(uint8_t level, const Spans& spans, uint8_t drivesPerSpan = 0) {
        // The level comes before the drives per span, because setDrivesPerSpan rounds by the level
        // already set: 5 becomes 4 under RAID 10 and stays 5 under RAID 5.
        planner_->setRaidLevel(level);
        planner_->setStripeSize(7);
        planner_->setDrivesPerSpan(drivesPerSpan);
        setSpans(spans);
    }
    // False both when the level is missing and when no list can be had, so a test that expects
    // false should also check a level that must be there. The list belongs to the caller and is
    // deleted here.
    bool possible(uint8_t level) {
        ArrayList<unsigned char>* levels = nullptr;
        if (planner_->getPossibleRaidLevels(&levels) != 0) return false;
        bool found = false;
        for (uint8_t i = 0; i < levels->getCount(); ++i) found = found || levels->get(i) == level;
        delete levels;
        return found;
    }

    RaidManager* manager_ = nullptr;
    UnCfgdVdOnFreshPd* planner_ = nullptr;
    ArrayList<ArrayList<PhysicalDevice*>*>* spans_ = nullptr;
    std::vector<ArrayList<PhysicalDevice*>*> spanLists_;
};

TEST_F(PlannerTest, FactoryTakesTheControllerDefaults) {
    // 64 KiB are 65536 bytes, or 128 blocks of 512 bytes. The planner keeps the strip as a power
    // of two, so 128 = 2^7 reads back as 7.
    startWith(times(2, kSasHdd), [](sim::ControllerModel& c) { c.mfgStripKb = 64; });
    uint8_t value = 0;
    EXPECT_EQ(planner_->getRaidLevel(&value), 0u);
    // 255 stands for no level chosen yet; a new planner has neither a level nor a size.
    EXPECT_EQ(value, 255u);
    EXPECT_EQ(planner_->getStripeSize(&value), 0u);
    EXPECT_EQ(value, 7u) << "64 KiB of 512-byte blocks";
    // Starts at 1 so that the 0 expected below must have been written by getSize.
    uint64_t size = 1;
    EXPECT_EQ(planner_->getSize(&size), 0u);
    EXPECT_EQ(size, 0u);
    const char* name = nullptr;
    ASSERT_EQ(planner_->getName(&name), 0u);
    EXPECT_STREQ(name, "");

    // Both factories answer a missing argument with a null planner: no controller, or no disk
    // group.
    EXPECT_EQ(UnConfiguredVd::createOnFreshPds(nullptr), nullptr);
    EXPECT_EQ(UnConfiguredVd::createOnFreeSpace(controller(), nullptr), nullptr);
    // A default that cannot be read refuses the planner.
    ASSERT_EQ(manager_->refresh(), 0u);
    failWith(kDcmdCtrlGetMfgDefaults, 0x03, sim::Fault::kAlways);
    EXPECT_EQ(UnConfiguredVd::createOnFreshPds(controller()), nullptr);
}

TEST_F(PlannerTest, SettersKeepTheirRules) {
    startWith(times(2, kSasHdd), [](sim::ControllerModel& c) { c.oemId = 2; });
    const char* name = nullptr;
    // Fifteen characters are the longest name taken. The sixteen-character one is refused whole,
    // not cut, and the earlier name stays.
    ASSERT_EQ(planner_->setName("fifteen-chars-x"), 0u);
    EXPECT_EQ(planner_->setName("sixteen-chars-xx"), kFailed);
    planner_->getName(&name);
    EXPECT_STREQ(name, "fifteen-chars-x");

    // Drives per span are even for the mirrored levels.
    planner_->setRaidLevel(kRaid10);
    planner_->setDrivesPerSpan(5);
    EXPECT_EQ(planner_->getDrivesPerSpan(), 4u);
    planner_->setRaidLevel(kRaid5);
    planner_->setDrivesPerSpan(5);
    EXPECT_EQ(planner_->getDrivesPerSpan(), 5u);

    // OEM 2 plans every drive write back.
    uint8_t policy = 0;
    // Policy 1 is asked for, yet 0 is read back once the level is set.
    planner_->setWritePolicy(1);
    planner_->setRaidLevel(kRaid1);
    planner_->getWritePolicy(&policy);
    EXPECT_EQ(policy, 0u);

    uint64_t mask = 0;
    planner_->setStripeSize(7);
    planner_->getStripeMask(&mask);
    // Strips of 2^7 = 128 blocks clear the low seven bits. Applied to a block count, the mask
    // rounds down to whole strips: 1000000 becomes 999936.
    EXPECT_EQ(mask, ~uint64_t{127});
}

// The drives that may share one virtual drive, counted against each level's
// minimum (here RAID 6's).
TEST_F(PlannerTest, PossibleLevelsCountOnlyDrivesThatMayMix) {
    // What counts is the largest set of drives that may share one virtual drive, not the number of
    // drives. With SSD interfaces apart, 2 SAS SSDs, 2 SATA SSDs and 3 disks give 2 + 3 = 5, which
    // meets a minimum of 5 and misses 6 although seven drives are present.
    const struct {
        const char* what;
        std::vector<DriveSpec> drives;
        Mix mix;
        uint8_t raid6Min;
        bool raid6;
    } cases[] = {
        {"4 SAS + 2 SATA HDD, no SAS/SATA HDD mix: 4",
         times(4, kSasHdd) + times(2, kSataHdd),
         {1, 1, 0},
         4,
         true},
        {"the same against a minimum of 5", times(4, kSasHdd) + times(2, kSataHdd), {1, 1, 0}, 5, false},
        {"the same with the mix allowed: 6", times(4, kSasHdd) + times(2, kSataHdd), {0, 0, 1}, 6, true},
        {"2 SAS SSD + 3 SAS HDD, no SSD/HDD mix: 3",
         times(2, kSasSsd) + times(3, kSasHdd),
         {0, 1, 1},
         4,
         false},
        {"the same with the mix allowed: 5", times(2, kSasSsd) + times(3, kSasHdd), {1, 1, 1}, 5, true},
        {"2 SAS + 2 SATA SSD + 3 HDD, SSD interfaces apart: 5",
         times(2, kSasSsd) + times(2, kSataSsd) + times(3, kSasHdd),
         {1, 0, 1},
         5,
         true},
        {"the same against a minimum of 6",
         times(2, kSasSsd) + times(2, kSataSsd) + times(3, kSasHdd),
         {1, 0, 1},
         6,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t min = c.raid6Min;
        startWith(c.drives, c.mix, [min](sim::ControllerModel& m) { m.raid6MinDrives = min; });
        EXPECT_EQ(possible(kRaid6), c.raid6);
        // RAID 0 must be offered in each case, which also proves that a missing RAID 6 was left
        // out of a list and is not a failed call.
        EXPECT_TRUE(possible(kRaid0));
    }
}

TEST_F(PlannerTest, NoUnconfiguredDriveNoPlan) {
    startWith(times(1, kSasHdd));
    // The planner collected this drive as unconfigured in startWith. Changing the model and
    // refreshing the manager takes it away, and the next collection must fail instead of keeping
    // the old result.
    sim::DriveModel& d = model().drives.front();
    d.state = static_cast<uint8_t>(sim::DriveState::Jbod);
    ASSERT_EQ(manager_->refresh(), 0u);
    ArrayList<PhysicalDevice*>* kept = nullptr;
    EXPECT_EQ(planner_->collectUnconfiguredPds(&kept), kFailed);
    ArrayList<unsigned char>* levels = nullptr;
    EXPECT_EQ(planner_->getPossibleRaidLevels(&levels), kFailed);
    EXPECT_FALSE(planner_->isPdUsable(manager_->getPd(0)));
}

// A drive is usable when enough kept drives may share its virtual drive:
// where SSDs and disks mix, the SSDs still count only one interface when
// their interfaces may not mix.
TEST_F(PlannerTest, UsableDrivesFollowTheMixingRules) {
    // `candidate` is the device id asked about, and only drives that may join it count. With 4 SAS
    // and 2 SATA disks that may not mix, drive 0 has four and is usable at a minimum of 4, while
    // drive 4 has two and is not.
    const struct {
        const char* what;
        std::vector<DriveSpec> drives;
        Mix mix;
        uint8_t raid6Min;
        uint16_t candidate;
        bool usable;
    } cases[] = {
        {"SAS HDD among 4 SAS + 2 SATA HDD", times(4, kSasHdd) + times(2, kSataHdd), {0, 0, 0}, 4, 0, true},
        {"SATA HDD among them", times(4, kSasHdd) + times(2, kSataHdd), {0, 0, 0}, 4, 4, false},
        {"HDD beside 2 SAS + 1 SATA SSD: 2 + 2",
         times(2, kSasHdd) + times(2, kSasSsd) + times(1, kSataSsd),
         {1, 0, 1},
         4,
         0,
         true},
        {"the same against 5",
         times(2, kSasHdd) + times(2, kSasSsd) + times(1, kSataSsd),
         {1, 0, 1},
         5,
         0,
         false},
        {"SSD beside 2 SAS + 1 SATA HDD: 2 + 2",
         times(2, kSasSsd) + times(2, kSasHdd) + times(1, kSataHdd),
         {1, 1, 0},
         4,
         0,
         true},
        {"the same against 5",
         times(2, kSasSsd) + times(2, kSasHdd) + times(1, kSataHdd),
         {1, 1, 0},
         5,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t min = c.raid6Min;
        startWith(c.drives, c.mix, [min](sim::ControllerModel& m) { m.raid6MinDrives = min; });
        PhysicalDevice* pd = manager_->getPd(c.candidate);
        // startWith makes a new planner for each case, so the level is unset again here. Without
        // one there is no minimum to count against, and no drive is usable.
        EXPECT_FALSE(planner_->isPdUsable(pd)) << "no level yet";
        planner_->setRaidLevel(kRaid6);
        EXPECT_EQ(planner_->isPdUsable(pd), c.usable);
    }
}

TEST_F(PlannerTest, DrivesJoinTheLastSpanWhileItHasRoom) {
    // Drives 0 to 3 are disks and drive 4 is an SSD that may not join them. The RAID 1 limit of 2
    // makes a span of two drives full.
    startWith(times(4, kSasHdd) + times(1, kSasSsd), Mix{0, 0, 1},
              [](sim::ControllerModel& c) { c.raid1MaxDrives = 2; });
    PhysicalDevice* next = manager_->getPd(2);
    EXPECT_FALSE(planner_->canAddPd(next)) << "no level yet";
    plan(kRaid1, {});
    EXPECT_TRUE(planner_->canAddPd(next)) << "no span yet";
    setSpans({{0}});
    EXPECT_TRUE(planner_->canAddPd(next));
    EXPECT_FALSE(planner_->canAddPd(manager_->getPd(4))) << "an SSD beside a disk";
    setSpans({{0, 1}});
    EXPECT_FALSE(planner_->canAddPd(next)) << "RAID 1 is full at 2 and has one span";
    // The same full span as before, but RAID 10 can open another one, so the drive is accepted.
    plan(kRaid10, {{0, 1}}, 2);
    EXPECT_TRUE(planner_->canAddPd(next)) << "a second span";
}

// The span check, seen through the largest size: a plan that breaks a limit
// has none; a spanned level without drives per span has none yet.
TEST_F(PlannerTest, SpansAreCheckedAgainstTheLevel) {
    // All drives are alike here, so a refusal comes from the shape of the spans and not from drive
    // sizes or mixing.
    startWith(times(8, kSasHdd));
    const struct {
        const char* what;
        uint8_t level;
        Spans spans;
        uint8_t drivesPerSpan;
    } refused[] = {
        {"RAID 10 with spans of 2, 2, 3", kRaid10, {{0, 1}, {2, 3}, {4, 5, 6}}, 2},
        {"RAID 10 with one span", kRaid10, {{0, 1}}, 2},
        {"RAID 1 of 3", kRaid1, {{0, 1, 2}}, 0},
        {"RAID 50 with a span off its drives per span", kRaid50, {{0, 1, 2}, {3, 4, 5, 6}}, 3},
        {"RAID 5 of 2, below its minimum", kRaid5, {{0, 1}}, 0},
        {"RAID 5 with two spans", kRaid5, {{0, 1, 2}, {3, 4, 5}}, 0},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        plan(c.level, c.spans, c.drivesPerSpan);
        uint64_t size = 0;
        EXPECT_EQ(planner_->getMaxSize(&size), kFailed);
        // Starts at 1 to show that validate clears the flag as well as returning failure.
        uint8_t ok = 1;
        EXPECT_EQ(planner_->validate(&ok), kFailed);
        EXPECT_EQ(ok, 0u);
    }
    // The spans are well formed but the drives per span are 0. getMaxSize then returns success
    // without writing its output, so a caller must preset the value; validate still refuses the
    // plan.
    plan(kRaid10, {{0, 1}, {2, 3}}, 0);
    uint64_t untouched = 12345;
    EXPECT_EQ(planner_->getMaxSize(&untouched), 0u);
    EXPECT_EQ(untouched, 12345u);
    planner_->setSize(1000000);
    uint8_t ok = 1;
    EXPECT_EQ(planner_->validate(&ok), kFailed);
    EXPECT_EQ(ok, 0u);
}

// Largest sizes: every span sized by the smallest drive of all, aligned down
// to whole strips of 128 blocks (999936 of 1000000), times the data drives.
TEST_F(PlannerTest, MaximumSizeCountsTheDataDrivesOfTheSmallestDrive) {
    // Drives 0 to 3 have 1000000 blocks and drives 4 to 7 have 2000000, so a case that uses an id
    // from 4 up mixes both sizes.
    startWith(times(4, kSasHdd) + times(4, DriveSpec{DriveInterface::Sas, DriveMedia::Hdd, 2000000}));
    // RAID 50 over {0, 1, 2} and {4, 5, 6} has 3 - 1 = 2 data drives in each of two spans, so 4 *
    // 999936 blocks. RAID 60 on the same spans has 3 - 2 = 1 each, so 2 * 999936. The second span
    // holds only large drives and is still counted at the small size.
    const struct {
        const char* what;
        uint8_t level;
        Spans spans;
        uint8_t drivesPerSpan;
        uint64_t maximum;
    } cases[] = {
        {"RAID 5 of 4", kRaid5, {{0, 1, 2, 3}}, 0, 3 * 999936},
        {"RAID 0 of a small and a large drive", kRaid0, {{0, 4}}, 0, 2 * 999936},
        {"RAID 1", kRaid1, {{0, 1}}, 0, 999936},
        {"RAID 6 of 4", kRaid6, {{0, 1, 2, 3}}, 0, 2 * 999936},
        {"RAID 10, the large span sized by the small", kRaid10, {{0, 1}, {4, 5}}, 2, 2 * 999936},
        {"RAID 50", kRaid50, {{0, 1, 2}, {4, 5, 6}}, 3, 2 * 2 * 999936},
        {"RAID 60", kRaid60, {{0, 1, 2}, {4, 5, 6}}, 3, 2 * 999936},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plan(c.level, c.spans, c.drivesPerSpan);
        uint64_t maximum = 0;
        ASSERT_EQ(planner_->getMaxSize(&maximum), 0u);
        EXPECT_EQ(maximum, c.maximum);
    }
}

// A request becomes whole strips on each drive; below 204800 blocks it is
// taken as 204800.
TEST_F(PlannerTest, RequestedSizesBecomeWholeStrips) {
    startWith(times(8, kSasHdd));
    // The request is raised to the floor, divided by the data drives, rounded down to 128 blocks
    // and multiplied back. For RAID 5 of 4, 1000 becomes 204800, a third is 68266, whole strips
    // make 68224, and the result is 3 * 68224 = 204672. The floor applies before the rounding, so
    // a result may lie below it.
    const struct {
        const char* what;
        uint8_t level;
        Spans spans;
        uint8_t drivesPerSpan;
        uint64_t request, size;
    } cases[] = {
        {"RAID 0, 1000 blocks", kRaid0, {{0, 1}}, 0, 1000, 204800},
        {"RAID 5 of 4, 1000 blocks", kRaid5, {{0, 1, 2, 3}}, 0, 1000, 3 * 68224},
        {"RAID 5, the maximum", kRaid5, {{0, 1, 2, 3}}, 0, 3 * 999936, 3 * 999936},
        {"RAID 6 of 4", kRaid6, {{0, 1, 2, 3}}, 0, 500000, 2 * 249984},
        {"RAID 1", kRaid1, {{0, 1}}, 0, 300000, 299904},
        {"RAID 10, half to each span", kRaid10, {{0, 1}, {2, 3}}, 2, 1000000, 2 * 499968},
        {"RAID 50", kRaid50, {{0, 1, 2}, {3, 4, 5}}, 3, 1000000, 2 * 2 * 249984},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plan(c.level, c.spans, c.drivesPerSpan);
        planner_->setSize(c.request);
        uint64_t size = 0;
        ASSERT_EQ(planner_->computeSize(&size), 0u);
        EXPECT_EQ(size, c.size);
        // Only a request that is already what it becomes is valid.
        uint8_t ok = 0;
        // validate does not adjust the request. In this table only the RAID 5 maximum passes, as
        // it is already whole strips on each data drive; a caller can take the value from
        // computeSize and set that.
        EXPECT_EQ(planner_->validate(&ok), c.request == c.size ? 0u : kFailed);
        EXPECT_EQ(ok, c.request == c.size ? 1u : 0u);
    }
    plan(kRaid5, {{0, 1, 2, 3}});
    // Zero is no request at all: it fails and is not raised to 204800 like other small sizes.
    planner_->setSize(0);
    uint64_t size = 0;
    EXPECT_EQ(planner_->computeSize(&size), kFailed);
    planner_->setSize(3 * 999936 + 128);
    uint8_t ok = 1;
    EXPECT_EQ(planner_->validate(&ok), kFailed) << "above the maximum";
}

// A controller that cannot slice spans, its drives and configuration the
// firmware's.
class NoSlicingAdapter : public AdapterDataCbx {
public:
    using AdapterDataCbx::AdapterDataCbx;
    // Returns success with the answer 0, so the planner sees a controller that lacks the ability,
    // not a query that failed.
    uint32_t getSpanSlicingSupported(uint8_t* out) override {
        *out = 0;
        return 0;
    }
};
// Passes every request on to the real firmware data except getAdapter, which wraps the adapter
// above. Drives and configuration therefore stay those of the simulated host, and span slicing is
// the one thing that differs.
class NoSlicingData : public RmData {
public:
    explicit NoSlicingData(Controller* c) : RmData(c), real_(RmDataCbx::create(c)) {}
    ~NoSlicingData() override { delete real_; }
    uint32_t clearCache() override { return real_->clearCache(); }
    uint32_t getAdapter(Adapter** out) override {
        *out = new Adapter(new NoSlicingAdapter(getController()), getController());
        return 0;
    }
    PhysicalDevice* getPd(uint16_t id) override { return real_->getPd(id); }
    uint32_t getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) override {
        return real_->getUnconfiguredPdList(out);
    }
    uint32_t getJbodPdList(ArrayList<PhysicalDevice*>** out) override { return real_->getJbodPdList(out); }
    uint32_t getConfig(RmCfg** out) override { return real_->getConfig(out); }

private:
    // Owned: made in the constructor and deleted in the destructor.
    RmData* real_;
};

// Without span slicing a spanned drive takes all its spans hold.
TEST_F(PlannerTest, SpannedDriveBelowItsMaximumNeedsSpanSlicing) {
    startWith(times(4, kSasHdd));
    // The order counts. The planner goes before the managers are deleted, and the factory is
    // emptied and given the new creator before getInstance makes the next manager. The old
    // manager_ pointer is dead after deleteAll and is replaced below.
    delete planner_;
    planner_ = nullptr;
    RaidManager::deleteAll();
    RmDataFactory::getInstance()->clear();
    RmDataFactory::getInstance()->registerCreator(
        makeCBFunctor1wRet(+[](Controller* c) -> RmData* { return new NoSlicingData(c); }));
    manager_ = RaidManager::getInstance(controller());
    ASSERT_NE(manager_, nullptr);
    ASSERT_EQ(manager_->refresh(), 0u);
    planner_ = UnConfiguredVd::createOnFreshPds(controller());
    ASSERT_NE(planner_, nullptr);
    ArrayList<PhysicalDevice*>* kept = nullptr;
    ASSERT_EQ(planner_->collectUnconfiguredPds(&kept), 0u);

    plan(kRaid10, {{0, 1}, {2, 3}}, 2);
    uint8_t ok = 0;
    planner_->setSize(2 * 999936);
    EXPECT_EQ(planner_->validate(&ok), 0u);
    EXPECT_EQ(ok, 1u);
    // Half of each span, in whole strips: the size that a request of 1000000 becomes in
    // RequestedSizesBecomeWholeStrips. Rounding therefore gives no reason to refuse it, and only
    // the missing span slicing does.
    planner_->setSize(2 * 499968);
    EXPECT_EQ(planner_->validate(&ok), kFailed);
    EXPECT_EQ(ok, 0u);
    // A level of one span is not concerned.
    plan(kRaid1, {{0, 1}});
    // Well below the RAID 1 maximum of 999936 and still accepted, since there are no spans to
    // slice.
    planner_->setSize(299904);
    EXPECT_EQ(planner_->validate(&ok), 0u);
    EXPECT_EQ(ok, 1u);
}

// ---- On the free segment of a disk group ----

// The default controller with its configuration on arrays of 10,000,000
// blocks per drive: the RAID 1 on array 0 (drives 0, 1) and the RAID 5 on
// array 1 (drives 2 to 4) each leave `free` blocks per drive.
class FreeSpacePlannerTest : public vxtest::RaidTest {
protected:
    ~FreeSpacePlannerTest() override {
        // The planner goes before the segments, because offered() handed it a pointer to the first
        // of them.
        delete planner_;
        deleteListAndMembers(segments_);
    }
    void start(uint64_t free, const Change& change = nullptr) {
        startPreset("default", [&](sim::ControllerModel& c) {
            c.coercion = 0;
            for (sim::ArrayModel& a : c.arrays) a.blocks = kArrayBlocks;
            // The RAID 1 uses as many blocks on each drive as it has in all. The RAID 5 on three
            // drives has two data drives, hence the factor 2: with 1000000 free it has 18000000
            // blocks, 9000000 on each drive.
            c.virtualDrives[0].blocks = kArrayBlocks - free;
            c.virtualDrives[1].blocks = 2 * (kArrayBlocks - free);
            // Runs after the virtual drives are sized, so a test that changes an array afterwards
            // changes the free space and not the drives on it.
            if (change) change(c);
        });
        manager_ = RaidManager::getInstance(controller());
        ASSERT_NE(manager_, nullptr);
        ASSERT_EQ(manager_->refresh(), 0u);
    }
    // A planner on the disk group at `index`, its level taken from the
    // group and its strips of 128 blocks.
    void planOn(uint8_t index) {
        // The configuration is fetched anew on each call, so after a refresh the planner gets a
        // disk group that shows the current free space.
        RmCfg* cfg = nullptr;
        ASSERT_EQ(manager_->getConfig(&cfg), 0u);
        ASSERT_GT(cfg->getDiskGroupList()->getCount(), index);
        delete planner_;
        planner_ = UnConfiguredVd::createOnFreeSpace(controller(), cfg->getDiskGroupList()->get(index));
        ASSERT_NE(planner_, nullptr);
        planner_->setStripeSize(7);
        // The segments were offered by the planner just deleted. The pointer is cleared so that
        // the destructor does not free them again.
        deleteListAndMembers(segments_);
        segments_ = nullptr;
    }
    std::vector<uint8_t> levels() {
        ArrayList<unsigned char>* list = nullptr;
        std::vector<uint8_t> out;
        // A failed query gives an empty vector, which does not match a test that expects a level.
        if (planner_->getPossibleRaidLevels(&list) != 0) return out;
        for (uint8_t i = 0; i < list->getCount(); ++i) out.push_back(list->get(i));
        delete list;
        return out;
    }
    // The offered segments' block counts; the first is chosen.
    std::vector<uint64_t> offered() {
        std::vector<uint64_t> out;
        // The call must succeed even when nothing is large enough to offer; the list may then be
        // null or empty. The fixture keeps the list, since the chosen segment has to outlive this
        // helper.
        EXPECT_EQ(planner_->getFreeSpaceList(&segments_), 0u);
        for (uint8_t i = 0; segments_ != nullptr && i < segments_->getCount(); ++i)
            out.push_back(segments_->get(i)->getBlockCount());
        // The size methods work on the chosen segment, so a test calls offered() before it asks
        // for a size.
        if (!out.empty()) planner_->setFreeSpace(segments_->get(0));
        return out;
    }

    static constexpr uint64_t kArrayBlocks = 10000000;
    RaidManager* manager_ = nullptr;
    UnCfgdVdOnFreeSpOnPd* planner_ = nullptr;
    ArrayList<ArraySpaceInfo*>* segments_ = nullptr;
};

// The RAID 1 keeps an even number of blocks per drive: the array is one
// block short of its usual size to leave 204799 free.
TEST_F(FreeSpacePlannerTest, SegmentsTooSmallForADriveAreNotOffered) {
    // The virtual drive keeps 10000000 - 204800 = 9795200 blocks and the array has 9999999, so
    // 204799 are free, one below the smallest size a drive is planned with.
    start(204800, [](sim::ControllerModel& c) { c.arrays[0].blocks = kArrayBlocks - 1; });
    planOn(0);
    EXPECT_EQ(levels(), std::vector<uint8_t>{kRaid1});
    EXPECT_TRUE(offered().empty());

    // One block more makes exactly 204800 free, which is enough. The change reaches the planner
    // only through the refresh and a new planOn.
    model().arrays[0].blocks = kArrayBlocks;
    ASSERT_EQ(manager_->refresh(), 0u);
    planOn(0);
    EXPECT_EQ(levels(), std::vector<uint8_t>{kRaid1});
    EXPECT_EQ(offered(), std::vector<uint64_t>{204800});
}

TEST_F(FreeSpacePlannerTest, SizesFollowTheGroupsLevel) {
    start(1000000);
    planOn(1);
    EXPECT_EQ(levels(), std::vector<uint8_t>{kRaid5});
    ASSERT_EQ(offered(), std::vector<uint64_t>{1000000});
    uint64_t maximum = 0;
    ASSERT_EQ(planner_->getMaxSize(&maximum), 0u);
    EXPECT_EQ(maximum, 2 * 999936u) << "two data drives of whole strips";

    // Two data drives share each request: 300000 gives 150000 each, or 1171 whole strips = 149888.
    // A request of 1000 is raised to 204800, which is 102400 = 800 strips each, so nothing is
    // lost.
    const struct {
        uint64_t request, size;
    } cases[] = {{1000, 204800}, {2 * 999936, 2 * 999936}, {300000, 2 * 149888}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        planner_->setSize(c.request);
        uint64_t size = 0;
        ASSERT_EQ(planner_->computeSize(&size), 0u);
        EXPECT_EQ(size, c.size);
    }
    uint8_t ok = 0;
    planner_->setSize(2 * 149888);
    EXPECT_EQ(planner_->validate(&ok), 0u);
    EXPECT_EQ(ok, 1u);
    planner_->setSize(0);
    EXPECT_EQ(planner_->validate(&ok), kFailed);
    EXPECT_EQ(ok, 0u);
    // One strip more on each of the two data drives. The request is whole strips, so it is refused
    // for its size: 999936 + 128 = 1000064 exceeds the 1000000 free blocks.
    planner_->setSize(2 * 999936 + 256);
    EXPECT_EQ(planner_->validate(&ok), kFailed);
}

// A RAID 1 over two arrays is a RAID 10: the only level its disk group
// takes.
TEST_F(FreeSpacePlannerTest, MirrorOverTwoArraysOffersRaid10) {
    start(1000000, [](sim::ControllerModel& c) {
        c.arrays.push_back(sim::newArray(2, {5, 6}, kArrayBlocks));
        // The two drives now belong to an array, so their state has to say so as well.
        for (uint16_t id : {5, 6}) c.drives[id].state = static_cast<uint8_t>(sim::DriveState::Online);
        c.virtualDrives[0].level = static_cast<uint8_t>(sim::RaidLevel::Raid10);
        c.virtualDrives[0].spans = {0, 2};
        // Each of the two mirrored spans adds one drive's worth of data, so 2 * 9000000 blocks
        // leave 1000000 free on each drive.
        c.virtualDrives[0].blocks = 2 * (kArrayBlocks - 1000000);
    });
    planOn(0);
    EXPECT_EQ(levels(), std::vector<uint8_t>{kRaid10});
    // No level was set by the test: the planner took RAID 10 from its disk group when it was made.
    uint8_t level = 0;
    planner_->getRaidLevel(&level);
    EXPECT_EQ(level, kRaid10);
}

}  // namespace
