// The simulated firmware's drive operations where the product's commands do
// not reach: the states virtual drives take from their members, the spare
// records it refuses (changing nothing), and what a drive marked missing
// leaves in the configuration, and the replacement of such a member.
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwDriveStates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::ControllerModel;
using sim::DriveState;
using sim::RaidLevel;
using sim::VdState;

// Gives a test its own copy of the default preset's controller, which run then hands to a firmware
// handler directly, without the driver path. The handler changes that model in place, and the
// tests read the drives, arrays, spares and events back from it. The refusal tables begin each
// case with a new model and a request that would succeed, spoil one thing, and expect both a
// status and an untouched model. The test of virtual drive states builds small models of its own
// instead.
ControllerModel defaultController() {
    sim::HostState s;
    // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and so works only
    // in void functions.
    EXPECT_TRUE(sim::SimPresets::build("default", s));
    return s.controllers.at(0);
}

// The third mailbox word is always 0. With no data the handler gets a null pointer and a length of
// 0.
uint8_t run(ControllerModel& c, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, std::vector<uint8_t>* data) {
    sim::FwRequest r{c,
                     opcode,
                     {mbox0, mbox1, 0},
                     data != nullptr ? data->data() : nullptr,
                     data != nullptr ? static_cast<uint32_t>(data->size()) : 0,
                     false};
    sim::FwHandler handler = sim::SimFirmware::builtIn(opcode);
    EXPECT_NE(handler, nullptr);
    // An opcode without a handler has already failed the test above; 0xFF avoids calling a null
    // handler.
    return handler != nullptr ? handler(r) : 0xFF;
}

// A span loses what its level covers (a mirror one member, a parity level
// its parity drives' count) before it goes offline; the worst span decides.
TEST(FwDriveStates, VirtualDrivesFollowTheirMembers) {
    const struct {
        RaidLevel level;
        size_t spans, perSpan;
        // Positions run on through the spans: with 2 spans of 2, positions 2 and 3 are the second
        // mirror. Losing {0, 2} therefore costs each mirror one member (Degraded), while {2, 3}
        // takes a whole mirror (Offline). For RAID 60, {0, 1, 4} takes two members of the first
        // span and one of the second, and the first decides.
        std::vector<uint32_t> lost;  // positions among all the members
        VdState expected;
    } cases[] = {
        {RaidLevel::Raid0, 1, 2, {}, VdState::Optimal},
        {RaidLevel::Raid0, 1, 2, {1}, VdState::Offline},
        {RaidLevel::Raid1, 1, 2, {0}, VdState::Degraded},
        {RaidLevel::Raid1, 1, 2, {0, 1}, VdState::Offline},
        {RaidLevel::Raid5, 1, 4, {2}, VdState::Degraded},
        {RaidLevel::Raid5, 1, 4, {0, 3}, VdState::Offline},
        {RaidLevel::Raid6, 1, 5, {4}, VdState::PartiallyDegraded},
        {RaidLevel::Raid6, 1, 5, {1, 4}, VdState::Degraded},
        {RaidLevel::Raid6, 1, 5, {0, 1, 4}, VdState::Offline},
        {RaidLevel::Raid10, 2, 2, {0, 2}, VdState::Degraded},
        {RaidLevel::Raid10, 2, 2, {2, 3}, VdState::Offline},
        {RaidLevel::Raid60, 2, 4, {0, 4}, VdState::PartiallyDegraded},
        {RaidLevel::Raid60, 2, 4, {0, 1, 4}, VdState::Degraded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level) * 1000 + static_cast<int>(c.lost.size()));
        ControllerModel m = sim::newEntity<ControllerModel>();
        sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
        v.level = static_cast<uint8_t>(c.level);
        // Not reset for each span, so a drive's id equals its index in m.drives and the positions
        // in lost can index that vector directly.
        uint16_t id = 0;
        for (size_t s = 0; s < c.spans; ++s) {
            sim::ArrayModel a = sim::newEntity<sim::ArrayModel>();
            a.id = static_cast<uint16_t>(s);
            for (size_t k = 0; k < c.perSpan; ++k, ++id) {
                sim::DriveModel d = sim::newEntity<sim::DriveModel>();
                d.id = id;
                d.state = static_cast<uint8_t>(DriveState::Online);
                m.drives.push_back(d);
                a.drives.push_back(id);
            }
            m.arrays.push_back(a);
            v.spans.push_back(a.id);
        }
        for (uint32_t position : c.lost) m.drives[position].state = static_cast<uint8_t>(DriveState::Failed);
        // v is passed on its own and never added to m, so the state must come from the spans and
        // their drives.
        EXPECT_EQ(sim::FwDriveStates::stateOf(m, v), c.expected);
    }
}

// A spare record the firmware cannot take changes nothing.
TEST(FwSpares, RefusedRecordsChangeNothing) {
    const struct {
        const char* name;
        // Gets a record and a model that would be accepted, and spoils one or the other. In the
        // record the drive id is at 0, its sequence at 2, the type bits at 4, the number of arrays
        // at 7 and the 16-bit array ids from 8.
        std::function<void(std::vector<uint8_t>&, ControllerModel&)> change;
        uint8_t status;
    } cases[] = {
        {"an unknown type bit", [](auto& r, auto&) { r[4] = 0x08; }, sim::kFwInvalidArgs},
        {"seventeen arrays",
         [](auto& r, auto&) {
             // Sixteen ids of 2 bytes fill the record exactly, 8 + 32 = 40, so a seventeenth would
             // be read past its end.
             r[4] = 0x01;
             r[7] = 17;
         },
         sim::kFwInvalidArgs},
        {"dedicated to no array", [](auto& r, auto&) { r[4] = 0x01; }, sim::kFwInvalidArgs},
        {"global with arrays", [](auto& r, auto&) { r[7] = 1; }, sim::kFwInvalidArgs},
        {"an array that does not exist",
         [](auto& r, auto&) {
             // The first id, at offset 8, stays 0 and names an existing array; only the second
             // names array 9. A check of the first id alone would let this record through.
             r[4] = 0x01;
             r[7] = 2;
             putLe16(r.data() + 10, 9);
         },
         sim::kFwNoSuchArray},
        {"revertible without revertible spares",
         [](auto& r, auto& c) {
             r[4] = 0x02;
             c.revertibleSparesSupported = false;
         },
         sim::kFwInvalidArgs},
        {"a drive in use", [](auto& r, auto&) { putLe16(r.data(), 2); }, sim::kFwWrongState},
        {"a drive already spare", [](auto& r, auto&) { putLe16(r.data(), 7); }, sim::kFwWrongState},
        {"a stale reference", [](auto& r, auto&) { putLe16(r.data() + 2, 9); }, sim::kFwSequenceMismatch},
        {"no such drive", [](auto& r, auto&) { putLe16(r.data(), 40); }, sim::kFwNoDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerModel m = defaultController();
        // With the type byte left at 0 this asks for a global spare that is not revertible, on the
        // free drive 5.
        std::vector<uint8_t> record(40, 0);
        putLe16(record.data(), 5);
        putLe16(record.data() + 2, m.drives[5].sequence);
        c.change(record, m);
        // Copied after the change has been applied, so a case that edits the model is not mistaken
        // for an effect of the command.
        const std::vector<sim::DriveModel> drives = m.drives;
        EXPECT_EQ(run(m, kDcmdCfgMakeHotSpare, 0, 0, &record), c.status);
        // The one spare is the preset's own, drive 7.
        EXPECT_EQ(m.spares.size(), 1u);
        for (size_t i = 0; i < drives.size(); ++i) {
            EXPECT_EQ(m.drives[i].state, drives[i].state);
            EXPECT_EQ(m.drives[i].sequence, drives[i].sequence);
        }
        EXPECT_TRUE(m.events.empty());
    }
}

// The member marked missing leaves its row to the missing id and is no
// longer described as serving an array.
TEST(FwDriveOperations, AMemberMarkedMissingLeavesItsRowEmpty) {
    ControllerModel m = defaultController();
    m.drives[1].state = static_cast<uint8_t>(DriveState::Failed);
    // The first mailbox word is a drive reference, the id in the low 16 bits and the sequence in
    // the high 16: drive 1 with sequence 3 would be 0x00030001.
    ASSERT_EQ(run(m, kDcmdPdMarkMissing, 1u | uint32_t{m.drives[1].sequence} << 16, 0, nullptr), sim::kFwOk);

    std::vector<uint8_t> image(4096);
    ASSERT_EQ(run(m, kDcmdCfgRead, 0, 0, &image), sim::kFwOk);
    constexpr size_t kFirstArray = 32, kMembers = 32, kMemberSize = 8;
    EXPECT_EQ(getLe16(image.data() + kFirstArray + kMembers), 0u);
    // The second row is at 32 + 32 + 8 = 72: the image header, the array record's fixed part, then
    // one member entry.
    EXPECT_EQ(getLe16(image.data() + kFirstArray + kMembers + kMemberSize), 0xFFFFu);

    std::vector<uint8_t> info(512);
    ASSERT_EQ(run(m, kDcmdPdGetInfo, 1, 0, &info), sim::kFwOk);
    EXPECT_EQ(getLe16(info.data() + 184), 1u) << "unconfigured bad";
    // The mask covers bits 1 to 3 of the type word, the spare and array member bits.
    EXPECT_EQ(getLe16(info.data() + 188) & 0x000E, 0u) << "no configuration use";
    // Only the drive's state was set by hand, so the command itself has to bring virtual drive 0
    // into step.
    EXPECT_EQ(m.virtualDrives[0].state, static_cast<uint8_t>(VdState::Degraded));
}

// A missing member's row takes a free drive that holds what the array gives
// each member; the drive starts its rebuild at once. Anything else is refused
// and changes nothing.
TEST(FwDriveOperations, ReplaceMissingFillsTheRowOrChangesNothing) {
    constexpr uint16_t kNewDrive = 5;
    // Array 0 with its second row missing, written straight into the model so that this test does
    // not depend on the mark-missing command. Row 1 still lists drive 1, whose missing flag is
    // what opens the row. Drive 5 gets the size of drive 0, so it is large enough unless a case
    // shrinks it.
    const auto missingRow1 = [] {
        ControllerModel m = defaultController();
        m.drives[1].state = static_cast<uint8_t>(DriveState::UnconfiguredBad);
        m.drives[1].missing = true;
        m.virtualDrives[0].state = static_cast<uint8_t>(VdState::Degraded);
        m.drives[kNewDrive].blocks = m.drives[0].blocks;
        return m;
    };
    // Reads the current sequence from the model, so the reference has to be built again after
    // anything that changes the drive.
    const auto ref = [](const ControllerModel& m, uint16_t id) {
        return id | uint32_t{m.drives[id].sequence} << 16;
    };
    const struct {
        const char* name;
        std::function<void(ControllerModel&)> change;
        uint16_t drive;
        // The array is in the low 16 bits, the row in bits 16 to 23, and the top byte must be 0.
        // 0x00010000 is row 1 of array 0, the missing one; 0x00020000 asks for row 2 of an array
        // that has rows 0 and 1.
        uint32_t mbox1;
        uint8_t status;
    } refusals[] = {
        {"the controller does not replace", [](auto& c) { c.pdMissingReplaceDenied = true; }, kNewDrive,
         0x00010000, sim::kFwUnknownOpcode},
        {"no such array", nullptr, kNewDrive, 0x00010009, sim::kFwNoSuchArray},
        {"a row beyond the array", nullptr, kNewDrive, 0x00020000, sim::kFwInvalidArgs},
        {"a byte beyond the row", nullptr, kNewDrive, 0x01010000, sim::kFwInvalidArgs},
        {"a row that still has its drive", nullptr, kNewDrive, 0x00000000, sim::kFwWrongState},
        {"a hot spare", nullptr, 7, 0x00010000, sim::kFwWrongState},
        {"a member of another array", nullptr, 2, 0x00010000, sim::kFwWrongState},
        {"a drive too small", [](auto& c) { c.drives[kNewDrive].blocks = 1000; }, kNewDrive, 0x00010000,
         sim::kFwDriveTooSmall},
        {"a drive prepared for removal", [](auto& c) { c.drives[kNewDrive].removalReady = true; }, kNewDrive,
         0x00010000, sim::kFwWrongState},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        ControllerModel m = missingRow1();
        // A case that differs only in its arguments has nullptr here, which makes an empty
        // std::function; calling that would throw.
        if (c.change) c.change(m);
        const std::vector<uint32_t> rows = m.arrays[0].drives;
        EXPECT_EQ(run(m, kDcmdPdReplaceMissing, ref(m, c.drive), c.mbox1, nullptr), c.status);
        EXPECT_EQ(m.arrays[0].drives, rows);
        // Compared with a newly built model, which works because no case's change alters a drive
        // state.
        EXPECT_EQ(m.drives[c.drive].state, missingRow1().drives[c.drive].state);
        EXPECT_TRUE(m.events.empty());
    }

    ControllerModel m = missingRow1();
    // Adds one to the sequence and leaves the id alone. The refused request runs on the same model
    // as the accepted one after it, so it must not have used up the row.
    const uint32_t stale = ref(m, kNewDrive) + (1u << 16);
    EXPECT_EQ(run(m, kDcmdPdReplaceMissing, stale, 0x00010000, nullptr), sim::kFwSequenceMismatch);
    ASSERT_EQ(run(m, kDcmdPdReplaceMissing, ref(m, kNewDrive), 0x00010000, nullptr), sim::kFwOk);
    // The new drive takes the position of the old one; the order of the rows carries meaning and
    // must not shift.
    EXPECT_EQ(m.arrays[0].drives, (std::vector<uint32_t>{0, kNewDrive}));
    EXPECT_EQ(m.drives[kNewDrive].state, static_cast<uint8_t>(DriveState::Rebuild));
    EXPECT_EQ(m.drives[kNewDrive].operation, static_cast<uint8_t>(sim::DriveOp::Rebuild));
    EXPECT_FALSE(m.drives[1].missing) << "the drive that left the row is an unconfigured drive again";
    EXPECT_EQ(m.drives[1].state, static_cast<uint8_t>(DriveState::UnconfiguredBad));
    // Still degraded, since the new member is rebuilding and not yet online.
    EXPECT_EQ(m.virtualDrives[0].state, static_cast<uint8_t>(VdState::Degraded));
    EXPECT_FALSE(m.events.empty());
}

}  // namespace
