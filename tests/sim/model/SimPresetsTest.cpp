// The `levels` host: a configuration with a bit of everything, checked
// against what it promises, against the model's reference checks, through
// the state file and the tools, and as the firmware reports it.
#include "sim/model/SimPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

using sim::ControllerModel;
using sim::DriveState;
using sim::RaidLevel;

// The model's level, state, type, media and policy fields are compared as plain bytes, so an enum
// value has to be cast before it can stand beside them. The cast keeps only the low eight bits, so
// the helper suits enums whose values fit in a byte.
template <typename E>
uint8_t code(E value) {
    return static_cast<uint8_t>(value);
}

// Returns a copy, since the host state it is built into ends with the call. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value; if the build left no
// controller, at(0) throws and the calling test fails there.
ControllerModel levels() {
    sim::HostState s;
    EXPECT_TRUE(sim::SimPresets::build("levels", s));
    EXPECT_EQ(s.controllers.size(), 1u);
    return s.controllers.at(0);
}

// The id must name a drive of this controller, because the search result is dereferenced without a
// test for the end. The reference points into the controller passed in and lives no longer than it
// does.
const sim::DriveModel& driveOf(const ControllerModel& c, uint32_t id) {
    return *std::find_if(c.drives.begin(), c.drives.end(), [id](const auto& d) { return d.id == id; });
}
const sim::ArrayModel& arrayOf(const ControllerModel& c, uint32_t id) {
    return *std::find_if(c.arrays.begin(), c.arrays.end(), [id](const auto& a) { return a.id == id; });
}
// A drive counts as used when it is an array member or a spare. JBOD, foreign and failed drives
// outside both lists count as unused, whatever their state says.
bool used(const ControllerModel& c, uint32_t drive) {
    for (const sim::ArrayModel& a : c.arrays)
        if (std::count(a.drives.begin(), a.drives.end(), drive) != 0) return true;
    for (const sim::SpareModel& s : c.spares)
        if (s.drive == drive) return true;
    return false;
}

TEST(SimPresetsLevels, EveryRaidLevelOnItsArraysOneOnlyDegraded) {
    const ControllerModel c = levels();
    const struct {
        RaidLevel level;
        size_t spans;
    } expected[] = {
        {RaidLevel::Raid0, 1},  {RaidLevel::Raid1, 1},  {RaidLevel::Raid5, 1},  {RaidLevel::Raid6, 1},
        {RaidLevel::Raid10, 2}, {RaidLevel::Raid50, 2}, {RaidLevel::Raid60, 2},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(int(e.level));
        const bool found = std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(), [&](const auto& v) {
            // Cache volumes and degraded drives are passed over, so a level whose only virtual
            // drive is one of those fails here.
            return v.level == code(e.level) && v.spans.size() == e.spans && !v.ssdCache &&
                   v.state == code(sim::VdState::Optimal);
        });
        EXPECT_TRUE(found) << "an optimal virtual drive of the level over " << e.spans << " arrays";
    }
    // Counts how many virtual drives name each array in their spans. Two drives that both list
    // array 3 give it a count of 2, which is the exact number looked for below.
    std::map<uint32_t, int> vdsPerArray;
    for (const auto& v : c.virtualDrives)
        for (uint32_t a : v.spans) ++vdsPerArray[a];
    EXPECT_TRUE(std::any_of(vdsPerArray.begin(), vdsPerArray.end(), [](const auto& n) {
        return n.second == 2;
    })) << "an array carries two virtual drives";

    // One drive is pulled: a member of a redundant array whose virtual drive
    // is degraded; every other member is online.
    std::vector<uint32_t> pulled;
    for (const auto& d : c.drives)
        if (d.pulled) pulled.push_back(d.id);
    ASSERT_EQ(pulled.size(), 1u);
    for (const auto& v : c.virtualDrives) {
        // One flag covers all arrays of the virtual drive, so a pulled member in either half of a
        // two-array RAID 10 makes the whole drive expected as degraded.
        bool missing = false;
        for (uint32_t a : v.spans) {
            for (uint32_t id : arrayOf(c, a).drives) {
                missing = missing || driveOf(c, id).pulled;
                // This holds for the pulled member too: being pulled is a flag of its own and
                // leaves the drive's state at online.
                EXPECT_EQ(driveOf(c, id).state, code(DriveState::Online)) << "drive " << id;
            }
        }
        EXPECT_EQ(v.state, code(missing ? sim::VdState::Degraded : sim::VdState::Optimal)) << v.name;
        if (missing) {
            // RAID 0 has no redundancy, so a missing member there could not leave the drive merely
            // degraded.
            EXPECT_NE(v.level, code(RaidLevel::Raid0));
        }
    }
}

TEST(SimPresetsLevels, SpareJbodShieldedFailedForeignAndUnconfiguredDrives) {
    const ControllerModel c = levels();
    ASSERT_EQ(c.spares.size(), 2u);
    std::set<uint8_t> spareTypes;
    for (const auto& s : c.spares) {
        spareTypes.insert(s.type);
        EXPECT_EQ(driveOf(c, s.drive).state, code(DriveState::HotSpare));
        for (uint32_t a : s.arrays) {
            for (const auto& v : c.virtualDrives) {
                if (std::count(v.spans.begin(), v.spans.end(), a) == 0) continue;
                EXPECT_NE(v.level, code(RaidLevel::Raid0)) << "a dedicated spare serves a redundant array";
            }
        }
        // Checks both directions: a global spare names no arrays, and a spare of the other type
        // names at least one.
        EXPECT_EQ(s.arrays.empty(), s.type == code(sim::SpareType::Global));
    }
    EXPECT_EQ(spareTypes.size(), 2u) << "a global and a dedicated spare";

    // Drives outside the configuration, by state.
    std::map<uint8_t, int> states;
    std::set<std::pair<uint8_t, uint8_t>> unconfiguredKinds;
    std::set<uint64_t> unconfiguredSizes;
    int foreign = 0;
    for (const auto& d : c.drives) {
        // Foreign drives are counted apart and skipped, so they cannot help to reach the kinds and
        // sizes expected of the unconfigured drives below.
        if (d.foreign) {
            ++foreign;
            EXPECT_EQ(d.state, code(DriveState::UnconfiguredGood));
            EXPECT_FALSE(used(c, d.id));
            continue;
        }
        if (used(c, d.id)) continue;
        ++states[d.state];
        if (d.state != code(DriveState::UnconfiguredGood)) continue;
        unconfiguredKinds.insert({d.interface, d.media});
        unconfiguredSizes.insert(d.blocks);
    }
    EXPECT_EQ(foreign, 1);
    // Indexing the map gives 0 for a state no drive has, so an absent state fails the comparison.
    EXPECT_GE(states[code(DriveState::Jbod)], 1);
    EXPECT_GE(states[code(DriveState::Shield)], 1);
    EXPECT_GE(states[code(DriveState::UnconfiguredBad)], 1);
    EXPECT_EQ(unconfiguredKinds.size(), 4u) << "SAS and SATA, hard disk and SSD";
    EXPECT_GE(unconfiguredSizes.size(), 3u);
    EXPECT_TRUE(c.jbod) << "JBOD drives need JBOD enabled";
}

TEST(SimPresetsLevels, TwoSsdCacheVolumesOnSsdsOneWriteBackOneWriteThrough) {
    const ControllerModel c = levels();
    // A multiset keeps duplicates, so a third cache volume, or two with the same policy, breaks
    // the final comparison. A plain set would hide the extra volume.
    std::multiset<uint8_t> policies;
    for (const auto& v : c.virtualDrives) {
        if (!v.ssdCache) continue;
        policies.insert(v.writePolicy);
        for (uint32_t a : v.spans)
            for (uint32_t id : arrayOf(c, a).drives)
                EXPECT_EQ(driveOf(c, id).media, code(sim::DriveMedia::Ssd)) << v.name;
    }
    EXPECT_EQ(policies, (std::multiset<uint8_t>{code(sim::WritePolicy::WriteThrough),
                                                code(sim::WritePolicy::WriteBack)}));
}

// Setting an entity's key to itself runs every check that `vxsim set` runs:
// what it names exists, a drive's slot is in its enclosure and its own.
TEST(SimPresetsLevels, EveryEntityPassesTheReferenceChecks) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("levels", s));
    const ControllerModel& c = s.controllers[0];
    // The keys are collected as text before the first set call, so the loop that changes the host
    // state does not walk its entity lists at the same time.
    std::vector<std::pair<const char*, std::string>> keys;  // kind, FIELD=KEY
    for (const auto& e : c.enclosures) keys.push_back({"enclosure", "id=" + std::to_string(e.id)});
    for (const auto& d : c.drives) keys.push_back({"drive", "id=" + std::to_string(d.id)});
    for (const auto& a : c.arrays) keys.push_back({"array", "id=" + std::to_string(a.id)});
    for (const auto& v : c.virtualDrives) keys.push_back({"vd", "target=" + std::to_string(v.target)});
    for (const auto& sp : c.spares) keys.push_back({"spare", "drive=" + std::to_string(sp.drive)});
    for (const auto& [kind, assignment] : keys) {
        // The part after the equals sign names the entity: "target=1" gives the reference "1", and
        // setting target=1 on it leaves the key as it was.
        const std::string ref = assignment.substr(assignment.find('=') + 1);
        SCOPED_TRACE(std::string(kind) + " " + ref);
        std::string why;
        EXPECT_TRUE(sim::SimEntityKinds::find(kind)->set(s, ref, {assignment}, true, why)) << why;
    }
}

// Tests of one suite must share a fixture class in GoogleTest, so the tests that need a temporary
// directory form a suite apart from the plain ones above.
class SimPresetsLevelsFile : public vxtest::TempDirTest {};

TEST_F(SimPresetsLevelsFile, InitShowLoadAndAChangeRoundTrip) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", dir_.file("levels.state")}};
    auto r = vxtest::runSim({"init", "levels"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    r = vxtest::runSim({"show", "vd"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("preset: levels\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  level: raid60\n"), std::string::npos) << r.out;

    sim::HostState built, loaded;
    ASSERT_TRUE(sim::SimPresets::build("levels", built));
    bool missing = false;
    std::string error;
    ASSERT_TRUE(sim::SimStateFile::load(dir_.file("levels.state"), loaded, missing, error)) << error;
    // Comparing the formatted text covers whatever the state file records, without a field by
    // field comparison.
    EXPECT_EQ(sim::SimStateFile::format(loaded), sim::SimStateFile::format(built));

    // The pulled drive comes back by name, and a later run sees it back.
    uint16_t pulled = 0;
    for (const auto& d : built.controllers[0].drives)
        if (d.pulled) pulled = d.id;
    ASSERT_EQ(vxtest::runSim({"set", "drive", std::to_string(pulled), "pulled=off"}, env).status, 0);
    ASSERT_TRUE(sim::SimStateFile::load(dir_.file("levels.state"), loaded, missing, error)) << error;
    for (const auto& d : loaded.controllers[0].drives) EXPECT_FALSE(d.pulled) << d.id;

    r = vxtest::runTool({"-AdpCount"}, "", env);
    // This command is expected to exit with 1 while still printing its count, unlike the runs
    // above that must exit with 0.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Controller Count: 1."), std::string::npos) << r.out;
}

// The configuration image as the firmware composes it: every span lies
// within its array, spans on one array do not overlap, and the pulled member
// is the one missing row.
class SimPresetsLevelsFirmware : public vxtest::RaidTest {};

TEST_F(SimPresetsLevelsFirmware, EverySpanFitsItsArrayAndOneMemberIsMissing) {
    startPreset("levels");
    std::vector<uint8_t> image(64 * 1024);
    DcmdCbxDpParams p(kDcmdCfgRead, 0, 0, 0, image.data(), static_cast<uint32_t>(image.size()), 0, 0);
    ASSERT_EQ(controller()->execute(&p), 0u);
    constexpr uint32_t kHeader = 32, kArrayRecord = 288, kLdRecord = 256, kSpanSize = 24;
    const uint32_t arrays = getLe16(&image[4]), lds = getLe16(&image[8]);
    // The counts must match before any record is read, because the virtual drive records start
    // right after the last array record: with 2 arrays, at 32 + 2 * 288 = 608.
    ASSERT_EQ(arrays, model().arrays.size());
    ASSERT_EQ(lds, model().virtualDrives.size());

    std::map<uint16_t, uint64_t> arraySize;
    int missingMembers = 0;
    for (uint32_t i = 0; i < arrays; ++i) {
        const uint8_t* a = &image[kHeader + kArrayRecord * i];
        arraySize[getLe16(a + 10)] = getLe64(a);
        // Member entries are 8 bytes each from offset 32, with the count in byte 8. A reference of
        // 0xFFFF marks a missing member and adds 1.
        for (uint32_t m = 0; m < a[8]; ++m) missingMembers += getLe16(a + 32 + 8 * m) == 0xFFFF;
    }
    EXPECT_EQ(missingMembers, 1);

    std::map<uint16_t, std::vector<std::pair<uint64_t, uint64_t>>> extents;  // by array: start, end
    for (uint32_t i = 0; i < lds; ++i) {
        const uint8_t* ld = &image[kHeader + kArrayRecord * arrays + kLdRecord * i];
        // Byte 37 holds the span count and the spans start at offset 64. The 256-byte record has
        // room for (256 - 64) / 24 = 8 of them.
        for (uint32_t s = 0; s < ld[37]; ++s) {
            const uint8_t* span = ld + 64 + kSpanSize * s;
            const uint64_t start = getLe64(span), blocks = getLe64(span + 8);
            const uint16_t array = getLe16(span + 16);
            SCOPED_TRACE("target " + std::to_string(ld[0]) + " array " + std::to_string(array));
            // Must come before the size lookup below, which would quietly add an unknown array
            // with size 0.
            ASSERT_EQ(arraySize.count(array), 1u);
            EXPECT_GT(blocks, 0u);
            EXPECT_LE(start + blocks, arraySize[array]);
            extents[array].push_back({start, start + blocks});
        }
    }
    for (auto& [array, list] : extents) {
        // Once sorted by start, comparing neighbours is enough. Ends are exclusive, so 0 to 100
        // followed by 100 to 150 passes, while 0 to 100 followed by 90 to 150 fails.
        std::sort(list.begin(), list.end());
        for (size_t k = 1; k < list.size(); ++k) EXPECT_LE(list[k - 1].second, list[k].first) << array;
    }
}

}  // namespace
