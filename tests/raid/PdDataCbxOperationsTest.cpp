// The drive operations of the firmware data object against the simulated
// controller: what each sends (counted in the trace), what the firmware makes
// of it (read back from the model), and what the object answers. Each
// command is sent by a data object made for it, as a run makes one per
// command: a drive's reference moves with every change of its state.
#include "raid/PdDataCbx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "platform/VxPlatform.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidCreators.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "sim/os/SimDriver.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimModel.h"

namespace {

using sim::DriveState;
using sim::VdState;

// Firmware statuses. setState turns a refusal into kFailed, the JBOD limit excepted, so there they
// show mainly in the last-status word; the start, stop, suspend and hot-spare calls return them
// directly.
constexpr uint32_t kStaleReference = 0x67;
constexpr uint32_t kWrongState = 0x32;
constexpr uint32_t kJbodLimit = 0x5F;
// The firmware status is ORed into the low bits, so a wrong-state refusal reads back as 0x02010032
// and a stale reference as 0x02010067.
constexpr uint32_t kFirmwareStatusMark = 0x02010000;  // the last-status word of a firmware status

// Firmware state codes.
constexpr uint8_t kUnconfiguredGood = 0;
constexpr uint8_t kUnconfiguredBad = 1;
constexpr uint8_t kOffline = 16;
constexpr uint8_t kOnline = 24;
constexpr uint8_t kJbod = 64;

// The model's state and operation fields are compared as raw bytes, hence the casts.
uint8_t code(DriveState s) { return static_cast<uint8_t>(s); }
uint8_t op(sim::DriveOp o) { return static_cast<uint8_t>(o); }

// The spare record a hot-spare command carried, taken on its way to the
// firmware's own handler.
std::vector<uint8_t> gSpareRecord;
// Null until HotSpareTest::SetUp fills it. captureSpareRecord calls it without a check, so it has
// to be set before the override is installed.
sim::FwHandler gRealMakeHotSpare = nullptr;
uint8_t captureSpareRecord(sim::FwRequest& r) {
    // Copied before the real handler runs, so the record is what the data object sent, even when
    // the firmware then refuses it.
    gSpareRecord.assign(r.data, r.data + r.length);
    return gRealMakeHotSpare(r);
}

// Fixture on the default preset. Tests act through pd(), which makes a new data object per call,
// and read the outcome from the model through drive(), from the command trace and from the event
// log.
class PdOperationsTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        registerRaidCreators();
        startPreset("default");
        // With the clock pinned, time moves only by the Sleep calls of a test, which makes
        // progress values exact. Timed tests that start the preset again pin it again.
        sim::SimHost::instance().clock().pin(1'700'000'000'000);
    }

    // A drive's data object, made now: it reads the drive as it is.
    PdDataCbx* pd(uint16_t deviceId) {
        // The pointer returned is borrowed. The element built around the data object stays in
        // elements_ for the rest of the test, so an old and a new object for the same drive can be
        // held side by side.
        auto* data = new PdDataCbx(controller(), new PdIdCbx(deviceId));
        elements_.push_back(std::make_unique<PhysicalDevice>(data, controller()));
        return data;
    }
    PhysicalDevice* element(uint16_t deviceId) {
        // Relies on pd() appending its element last, so that back() is the one for this drive.
        pd(deviceId);
        return elements_.back().get();
    }

    sim::DriveModel& drive(uint16_t id) {
        // Looks up by id, not by position. The reference points into the current model, so it has
        // to be fetched again after startPreset.
        for (sim::DriveModel& d : model().drives)
            if (d.id == id) return d;
        // ADD_FAILURE records the failure but does not stop the test, so a drive is still returned
        // for the caller to work on.
        ADD_FAILURE() << "no drive " << id;
        return model().drives.front();
    }

    // Mailbox words 1 of the commands with `opcode`, in order.
    static std::vector<uint32_t> secondWords(uint32_t opcode) {
        // Comparing the whole vector checks the number of commands as well as their words: a
        // command sent once too often shows up as an extra element, and refused commands are in
        // the list too.
        std::vector<uint32_t> out;
        for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
            if (r.frameCommand == sim::kFrameDcmd && r.controlCode == 0 && r.opcode == opcode)
                out.push_back(r.mbox[1]);
        return out;
    }

    // Matches the complete text anywhere in the first controller's log, so it shows that an event
    // was logged, but not when or how often.
    bool logged(const std::string& description) const {
        for (const sim::EventModel& e : sim::SimHost::instance().installedState().controllers[0].events)
            if (e.description == description) return true;
        return false;
    }

    // Word 0 is a mask of running operations: bit 0 rebuild, bit 2 clear, bit 3 copyback, bit 4
    // erase. Word 1 belongs to the rebuild and word 3 to the clear, with progress out of 65535 in
    // the low half and elapsed seconds in the high half. Word 4 is the mask of paused operations.
    // The 0xEE fill makes words left unwritten stand out.
    std::vector<uint32_t> progress(uint16_t deviceId) {
        std::vector<uint32_t> block(PdData::kProgressWords, 0xEEEEEEEE);
        EXPECT_EQ(pd(deviceId)->getProgress(block.data()), 0u);
        return block;
    }

private:
    std::vector<std::unique_ptr<PhysicalDevice>> elements_;
};

// Only the changes a controller makes are accepted; each moves the drive's
// sequence number. A refusal gives kFailed (the status stays in the
// last-status word) and changes nothing, but for the JBOD conversion limit,
// which is passed on.
TEST_F(PdOperationsTest, SetStateTakesTheAllowedChangesOnly) {
    const struct {
        const char* name;
        uint16_t drive;
        // Handed to startPreset to alter the model for the case; null leaves the preset as it is.
        std::function<void(sim::ControllerModel&)> before;
        uint8_t to;
        // What setState returns, kept apart from the firmware's own status below, because most
        // refusals reach the caller only as kFailed.
        uint32_t result;
        uint32_t firmwareStatus;  // 0: accepted
        DriveState after;
    } cases[] = {
        {"online member goes offline", 0, nullptr, kOffline, 0, 0, DriveState::Offline},
        {"offline member comes back", 0, [](auto& c) { c.drives[0].state = code(DriveState::Offline); },
         kOnline, 0, 0, DriveState::Online},
        {"unconfigured good to bad", 5, nullptr, kUnconfiguredBad, 0, 0, DriveState::UnconfiguredBad},
        {"unconfigured bad to good", 5,
         [](auto& c) { c.drives[5].state = code(DriveState::UnconfiguredBad); }, kUnconfiguredGood, 0, 0,
         DriveState::UnconfiguredGood},
        {"to JBOD where JBOD is on", 5, [](auto& c) { c.jbod = true; }, kJbod, 0, 0, DriveState::Jbod},
        {"to JBOD where JBOD is off", 5, nullptr, kJbod, kFailed, kWrongState, DriveState::UnconfiguredGood},
        {"out of JBOD", 5, [](auto& c) { c.drives[5].state = code(DriveState::Jbod); }, kUnconfiguredGood, 0,
         0, DriveState::UnconfiguredGood},
        {"out of JBOD, conversions used up", 5,
         [](auto& c) {
             c.drives[5].state = code(DriveState::Jbod);
             // With no conversions left the firmware answers 0x5F. The case before makes the same
             // change with the preset's count and succeeds.
             c.jbodConversionsLeft = 0;
         },
         kUnconfiguredGood, kJbodLimit, kJbodLimit, DriveState::Jbod},
        {"online member freed", 0, nullptr, kUnconfiguredGood, kFailed, kWrongState, DriveState::Online},
        {"hot spare to JBOD", 7, [](auto& c) { c.jbod = true; }, kJbod, kFailed, kWrongState,
         DriveState::HotSpare},
        {"unconfigured drive offline", 5, nullptr, kOffline, kFailed, kWrongState,
         DriveState::UnconfiguredGood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPreset("default", c.before);
        // Read after startPreset, which gives the case a fresh model; an accepted change must then
        // show exactly one more.
        const uint16_t sequence = drive(c.drive).sequence;
        PdDataCbx* data = pd(c.drive);
        // Drops whatever earlier calls left, so the word read after setState belongs to this
        // command alone.
        takeLastStatus();
        EXPECT_EQ(data->setState(c.to), c.result);
        // Refused changes are sent once as well: whether a change is allowed is the firmware's
        // decision, not the data object's.
        EXPECT_EQ(sent(kDcmdPdSetState), 1u);
        EXPECT_EQ(secondWords(kDcmdPdSetState), std::vector<uint32_t>{c.to});
        EXPECT_EQ(drive(c.drive).state, code(c.after));
        EXPECT_EQ(drive(c.drive).sequence, c.firmwareStatus == 0 ? sequence + 1 : sequence);
        EXPECT_EQ(takeLastStatus(), c.firmwareStatus == 0 ? 0 : kFirmwareStatusMark | c.firmwareStatus);
        if (c.firmwareStatus == 0) {
            // The odd start value makes a getFwState that writes nothing fail the comparison. The
            // object that made the change is asked, not a new one, so it must not go on showing
            // the old state.
            uint16_t state = 0xEEEE;
            ASSERT_EQ(data->getFwState(&state), 0u);
            EXPECT_EQ(state, c.to) << "the object shows the change";
        }
    }
}

TEST_F(PdOperationsTest, SetStateFollowsTheVirtualDriveAndRefusesWhatNeedsNoChange) {
    // Drive 1 is a member of virtual drive 0, so taking it offline must also degrade the virtual
    // drive and log both changes.
    ASSERT_EQ(pd(1)->setState(kOffline), 0u);
    EXPECT_EQ(model().virtualDrives[0].state, static_cast<uint8_t>(VdState::Degraded));
    EXPECT_TRUE(logged("State change on PD 01 from Online to Offline"));
    EXPECT_TRUE(logged("State change on VD 00 from Optimal to Degraded"));

    // The drive has that state already: nothing is sent.
    forgetTrace();
    // Each new object finds its drive already in the wanted state and refuses by itself. The trace
    // was cleared first because the change above had sent one command.
    EXPECT_EQ(pd(1)->setState(kOffline), kFailed);
    EXPECT_EQ(pd(2)->setState(kOnline), kFailed);
    EXPECT_EQ(sent(kDcmdPdSetState), 0u);

    // A reference taken before a change is refused.
    PdDataCbx* stale = pd(5);
    uint32_t ref = 0;
    // From here on the object holds the drive's present reference. The change made next through a
    // second object moves the sequence number and so outdates it.
    ASSERT_EQ(stale->getPdRef(&ref), 0u);
    ASSERT_EQ(pd(5)->setState(kUnconfiguredBad), 0u);
    // JBOD is off in this preset, yet the status is the stale reference and not the wrong state:
    // the reference is checked before the change itself.
    EXPECT_EQ(stale->setState(kJbod), kFailed);
    EXPECT_EQ(takeLastStatus(), kFirmwareStatusMark | kStaleReference);
    EXPECT_EQ(drive(5).state, code(DriveState::UnconfiguredBad));
}

// Zero patterns go out as 0xAA and 0x55; the firmware keeps the type and
// the patterns of the erase it runs.
TEST_F(PdOperationsTest, EraseCarriesItsTypeAndPatterns) {
    const struct {
        uint8_t type, pattern1, pattern2;
        // The type is in the low byte, pattern 1 in the next and pattern 2 in the third. Type 1
        // with patterns 0x12 and 0 gives 0x01 + 0x1200 + 0x550000 = 0x00551201.
        uint32_t word;
    } cases[] = {
        {0, 0, 0, 0x0055AA00},
        {1, 0x12, 0, 0x00551201},
        {2, 0, 0x34, 0x0034AA02},
        {2, 0xFF, 0x01, 0x0001FF02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // A fresh model per case, since the erase of the previous case is still running on drive
        // 5.
        startPreset("default");
        ASSERT_EQ(pd(5)->startErase(c.type, c.pattern1, c.pattern2), 0u);
        EXPECT_EQ(secondWords(kDcmdPdStartErase), std::vector<uint32_t>{c.word});
        EXPECT_EQ(drive(5).operation, op(sim::DriveOp::Erase));
        EXPECT_EQ(drive(5).eraseType, c.type);
        // Taken from the expected word rather than from the arguments, so that a zero pattern is
        // checked as the 0xAA or 0x55 that replaced it.
        EXPECT_EQ(drive(5).erasePattern1, static_cast<uint8_t>(c.word >> 8));
        EXPECT_EQ(drive(5).erasePattern2, static_cast<uint8_t>(c.word >> 16));
        EXPECT_EQ(progress(5)[0], 1u << 4) << "erase running";
    }
    // A member is not erased; a stop ends the erase.
    EXPECT_EQ(pd(0)->startErase(0, 0, 0), kWrongState);
    // Stops the erase that the last case of the loop left running; the second stop then finds none
    // and is refused.
    ASSERT_EQ(pd(5)->stopErase(), 0u);
    EXPECT_EQ(drive(5).operation, op(sim::DriveOp::None));
    EXPECT_EQ(pd(5)->stopErase(), kWrongState);
}

// Puts captureSpareRecord in front of the firmware's hot-spare command, so a test can check the
// raw record as well as the spare the real handler makes of it.
class HotSpareTest : public PdOperationsTest {
protected:
    void SetUp() override {
        PdOperationsTest::SetUp();
        gSpareRecord.clear();
        // Has to come before the override is set, because the capture forwards to this handler.
        // The override stays in place over later startPreset calls, on which the per-case loop
        // depends.
        gRealMakeHotSpare = sim::SimFirmware::builtIn(kDcmdCfgMakeHotSpare);
        sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgMakeHotSpare, captureSpareRecord,
                                                         sim::FwNeeds::ModelAndEventLog);
    }
    // The configuration's arrays, as the RAID manager reads them.
    ArrayList<Array*>* arrays() {
        RaidManager* manager = RaidManager::getInstance(controller());
        EXPECT_NE(manager, nullptr);
        // The refresh comes before the list is asked for, so that the list reflects the model the
        // test has just started.
        EXPECT_EQ(manager->refresh(), 0u);
        ArrayList<Array*>* list = nullptr;
        EXPECT_EQ(manager->getArrayList(&list), 0u);
        return list;
    }
};

TEST_F(HotSpareTest, SpareRecordsAsTheFirmwareTakesThem) {
    const struct {
        const char* name;
        bool dedicated;
        uint8_t revertible, affinity;
        bool controllerRevertible;
        // Bit 0 marks a dedicated spare, bit 1 a revertible one and bit 2 enclosure affinity, so
        // dedicated with affinity is 0x01 + 0x04 = 0x05. Flag values of 2 have bit 0 clear and add
        // nothing, which leaves 0x01.
        uint8_t type;  // byte 4 of the record
    } cases[] = {
        {"global", false, 0, 0, true, 0x00},
        {"global, revertible", false, 1, 0, true, 0x02},
        {"revertible where the controller has none", false, 1, 0, false, 0x00},
        {"dedicated with enclosure affinity", true, 0, 1, true, 0x05},
        {"only bit 0 of the flags counts", true, 2, 2, true, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPreset("default",
                    [&](sim::ControllerModel& m) { m.revertibleSparesSupported = c.controllerRevertible; });
        const uint16_t sequence = drive(5).sequence;
        // A null list asks for a global spare; a list of arrays makes the spare dedicated to them.
        ArrayList<Array*>* list = c.dedicated ? arrays() : nullptr;
        ASSERT_EQ(pd(5)->makeHotSpare(list, c.revertible, c.affinity), 0u);
        // Eight bytes of header and sixteen array references of two bytes: 8 + 16 * 2 = 40. The
        // header holds the device id at 0, the sequence number at 2, the type at 4 and the array
        // count at 7, and the references start at 8.
        ASSERT_EQ(gSpareRecord.size(), 40u);
        EXPECT_EQ(getLe16(gSpareRecord.data()), 5u);
        EXPECT_EQ(getLe16(gSpareRecord.data() + 2), sequence);
        EXPECT_EQ(gSpareRecord[4], c.type);
        EXPECT_EQ(gSpareRecord[7], c.dedicated ? 2 : 0);
        if (c.dedicated) {
            EXPECT_EQ(getLe16(gSpareRecord.data() + 8), 0u);
            EXPECT_EQ(getLe16(gSpareRecord.data() + 10), 1u);
        }
        // The preset's own spare, drive 7, and the new one behind it.
        ASSERT_EQ(model().spares.size(), 2u);
        const sim::SpareModel& made = model().spares.back();
        EXPECT_EQ(made.drive, 5u);
        EXPECT_EQ(made.type,
                  static_cast<uint8_t>(c.dedicated ? sim::SpareType::Dedicated : sim::SpareType::Global));
        EXPECT_EQ(made.arrays, c.dedicated ? std::vector<uint32_t>({0, 1}) : std::vector<uint32_t>{});
        // Derived from the type byte, not from the flag passed in, because the request is dropped
        // where the controller has no revertible spares.
        EXPECT_EQ(made.revertible, (c.type & 0x02) != 0);
        EXPECT_EQ(drive(5).state, code(DriveState::HotSpare));
        EXPECT_EQ(drive(5).sequence, sequence + 1);
        EXPECT_TRUE(
            logged(std::string(c.dedicated ? "Dedicated" : "Global") + " hot spare created on PD 05"));
        // Drops the managers before the next case starts a new model, so that its arrays are read
        // afresh.
        RaidManager::deleteAll();
    }
}

// The record holds sixteen array references: a longer list is refused
// before anything is asked or sent, rather than cut to a spare that serves
// only some of the arrays.
TEST_F(HotSpareTest, MoreArraysThanTheRecordHoldsAreRefused) {
    ArrayList<Array*>* configured = arrays();
    ASSERT_NE(configured, nullptr);
    ArrayList<Array*> list(17);
    // The preset has two arrays, so they alternate to fill the list. Repeats are accepted; the
    // number of entries is what counts against the limit.
    for (int i = 0; i < 16; ++i) list.add(configured->get(static_cast<uint8_t>(i % 2)));
    // Made before the trace is cleared, since making it reads the drive; otherwise those commands
    // could spoil the check for an empty trace.
    PdDataCbx* data = pd(5);
    forgetTrace();
    list.add(configured->get(0));
    EXPECT_EQ(data->makeHotSpare(&list, 0, 0), kFailed);
    EXPECT_TRUE(sim::SimHost::instance().trace().empty());
    EXPECT_EQ(model().spares.size(), 1u);

    // Sixteen fit.
    ArrayList<Array*> sixteen(16);
    for (int i = 0; i < 16; ++i) sixteen.add(configured->get(static_cast<uint8_t>(i % 2)));
    ASSERT_EQ(data->makeHotSpare(&sixteen, 0, 0), 0u);
    EXPECT_EQ(gSpareRecord[7], 16);
    // The last reference is at 8 + 30 = 38, the final two bytes of the record. Entry 15 is array
    // 15 % 2 = 1.
    EXPECT_EQ(getLe16(gSpareRecord.data() + 8 + 2 * 15), 1u);
}

TEST_F(HotSpareTest, RemovingASpareFreesItsDrive) {
    const uint16_t sequence = drive(7).sequence;
    ASSERT_EQ(pd(7)->removeHotSpare(), 0u);
    EXPECT_TRUE(model().spares.empty());
    EXPECT_EQ(drive(7).state, code(DriveState::UnconfiguredGood));
    EXPECT_EQ(drive(7).sequence, sequence + 1);
    EXPECT_TRUE(logged("Hot spare removed from PD 07"));
    // A drive that is no spare, and a spare the firmware cannot take.
    EXPECT_EQ(pd(5)->removeHotSpare(), kWrongState);
    // Drive 5 becomes the only spare here, as drive 7 was released above. The refused request for
    // drive 0 must not add a second.
    EXPECT_EQ(pd(5)->makeHotSpare(nullptr, 0, 0), 0u);
    EXPECT_EQ(pd(0)->makeHotSpare(nullptr, 0, 0), kWrongState) << "an array member";
    EXPECT_EQ(model().spares.size(), 1u);
}

// A rebuild of a member that dropped out moves with the controller's clock,
// stands still while suspended, and leaves the member online and its
// virtual drive optimal.
TEST_F(PdOperationsTest, RebuildRunsPausesResumesAndCompletes) {
    startPreset("default", [](sim::ControllerModel& c) {
        // At 100 seconds for the whole operation, one second of the clock is one percent of
        // progress.
        c.operationSeconds = 100;
        c.drives[1].state = code(DriveState::Failed);
        c.virtualDrives[0].state = static_cast<uint8_t>(VdState::Degraded);
    });
    sim::SimHost::instance().clock().pin(1'700'000'000'000);
    ASSERT_EQ(pd(1)->startRebuild(), 0u);
    EXPECT_EQ(drive(1).state, code(DriveState::Rebuild));
    EXPECT_EQ(progress(1)[0], 1u) << "rebuild running";

    Sleep(25'000);
    std::vector<uint32_t> block = progress(1);
    // After 25 of 100 seconds the low half is 25 * 65535 / 100 = 16383 by integer division and the
    // high half is 25, which makes 0x00193FFF.
    EXPECT_EQ(block[1], 25u << 16 | 25u * 65535 / 100) << "progress at 4, elapsed seconds at 6";
    EXPECT_EQ(block[4], 0u) << "not paused";

    ASSERT_EQ(pd(1)->suspendRebuild(), 0u);
    // Pause and resume share one opcode; the second mailbox word tells them apart, 0 to pause and
    // 1 to resume.
    EXPECT_EQ(secondWords(kDcmdPdPauseRebuild), std::vector<uint32_t>{0});
    Sleep(50'000);
    block = progress(1);
    EXPECT_EQ(block[0], 1u);
    EXPECT_EQ(block[4], 1u) << "paused";
    // Only the progress half is compared; the elapsed seconds in the high half are masked off.
    EXPECT_EQ(block[1] & 0xFFFF, 25u * 65535 / 100) << "a paused rebuild stands still";
    EXPECT_EQ(pd(1)->suspendRebuild(), kWrongState);

    ASSERT_EQ(pd(1)->resumeRebuild(), 0u);
    // The middle 0 is the second suspend, which was sent and refused.
    EXPECT_EQ(secondWords(kDcmdPdPauseRebuild), (std::vector<uint32_t>{0, 0, 1}));
    // 25 seconds before the pause and 74 after it make 99, so the rebuild is still running. The
    // next second completes it, which shows that the 50 paused seconds did not count.
    Sleep(74'000);
    EXPECT_EQ(progress(1)[1] & 0xFFFF, 99u * 65535 / 100);
    Sleep(1'000);
    EXPECT_EQ(progress(1)[0], 0u) << "done";
    EXPECT_EQ(drive(1).state, code(DriveState::Online));
    EXPECT_EQ(model().virtualDrives[0].state, static_cast<uint8_t>(VdState::Optimal));
    EXPECT_TRUE(logged("Rebuild complete on PD 01"));
    EXPECT_TRUE(logged("State change on VD 00 from Degraded to Optimal"));
}

TEST_F(PdOperationsTest, RebuildNeedsAMemberThatDroppedOut) {
    EXPECT_EQ(pd(1)->startRebuild(), kWrongState) << "online";
    EXPECT_EQ(pd(5)->startRebuild(), kWrongState) << "no member";
    // Both mirrors lost: nothing to rebuild from.
    drive(0).state = code(DriveState::Failed);
    // Drives 0 and 1 are the two members of array 0, so with both failed no copy of the data is
    // left.
    drive(1).state = code(DriveState::Failed);
    EXPECT_EQ(pd(1)->startRebuild(), kWrongState);

    // A stopped rebuild leaves the drive offline.
    drive(0).state = code(DriveState::Online);
    // Drive 1 is still failed, but with drive 0 online again there is a source, and the same call
    // is accepted.
    ASSERT_EQ(pd(1)->startRebuild(), 0u);
    ASSERT_EQ(pd(1)->stopRebuild(), 0u);
    EXPECT_EQ(drive(1).state, code(DriveState::Offline));
    EXPECT_EQ(drive(1).operation, op(sim::DriveOp::None));
    EXPECT_TRUE(logged("Rebuild aborted on PD 01"));
    EXPECT_EQ(pd(1)->stopRebuild(), kWrongState);
}

// A copyback puts the target in the source's row; the source takes the
// target's place: the spare's, or unconfigured good.
TEST_F(PdOperationsTest, CopybackSwapsSourceAndTarget) {
    const struct {
        const char* name;
        uint16_t target;
        DriveState sourceAfter;
    } cases[] = {
        {"to the hot spare", 7, DriveState::HotSpare},
        {"to an unconfigured drive", 5, DriveState::UnconfiguredGood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPreset("default", [](sim::ControllerModel& m) {
            m.operationSeconds = 60;
            // Gives drive 5 the source's size so that it qualifies as a target; a target too small
            // for the array is refused.
            m.drives[5].blocks = m.drives[0].blocks;
        });
        sim::SimHost::instance().clock().pin(1'700'000'000'000);
        uint32_t sourceRef = 0, targetRef = 0;
        // Both references are read before the start, because the start changes the target's state
        // and with it the reference that the command carried.
        ASSERT_EQ(pd(0)->getPdRef(&sourceRef), 0u);
        ASSERT_EQ(pd(c.target)->getPdRef(&targetRef), 0u);
        ASSERT_EQ(pd(0)->startCopyback(element(c.target)), 0u);
        // The call is made on the source, but the target's reference goes in the first mailbox
        // word and the source's in the second.
        EXPECT_EQ(mailboxes(kDcmdPdStartCopyback), std::vector<uint32_t>{targetRef});
        EXPECT_EQ(secondWords(kDcmdPdStartCopyback), std::vector<uint32_t>{sourceRef});
        EXPECT_EQ(drive(c.target).state, code(DriveState::Copyback));
        // Progress is reported by the source drive, not by the target.
        EXPECT_EQ(progress(0)[0], 1u << 3) << "copyback running";

        ASSERT_EQ(pd(0)->suspendCopyback(), 0u);
        EXPECT_EQ(progress(0)[4], 1u << 3) << "copyback paused";
        ASSERT_EQ(pd(0)->resumeCopyback(), 0u);
        // No time passes between suspend and resume on the pinned clock, so the full 60 seconds
        // still finish the copyback.
        Sleep(60'000);
        EXPECT_EQ(progress(0)[0], 0u);
        // The target takes over row 0, the source's place, and the other mirror stays where it
        // was.
        EXPECT_EQ(model().arrays[0].drives, (std::vector<uint32_t>{c.target, 1}));
        EXPECT_EQ(drive(c.target).state, code(DriveState::Online));
        EXPECT_EQ(drive(0).state, code(c.sourceAfter));
        const bool spare = c.sourceAfter == DriveState::HotSpare;
        ASSERT_EQ(model().spares.size(), 1u);
        // When the target was the spare, the spare record now names the old source, drive 0.
        // Otherwise the preset's spare, drive 7, is untouched.
        EXPECT_EQ(model().spares[0].drive, spare ? 0u : 7u);
        EXPECT_EQ(model().virtualDrives[0].state, static_cast<uint8_t>(VdState::Optimal));
        EXPECT_TRUE(logged("Copyback complete on PD 00"));
    }
}

TEST_F(PdOperationsTest, CopybackRefusals) {
    EXPECT_EQ(pd(0)->startCopyback(element(6)), 0x0Du) << "an SSD too small for the array";
    EXPECT_EQ(pd(5)->startCopyback(element(6)), kWrongState) << "the source serves no array";
    EXPECT_EQ(pd(0)->startCopyback(element(1)), kWrongState) << "the target serves one";
    EXPECT_EQ(pd(0)->startCopyback(nullptr), kFailed);
    // Four calls but three commands: the null target is refused before anything is sent.
    EXPECT_EQ(sent(kDcmdPdStartCopyback), 3u);

    // A stopped copyback gives the target back.
    ASSERT_EQ(pd(0)->startCopyback(element(7)), 0u);
    // Stopping undoes the start: the target is a hot spare again and the array keeps its old
    // members.
    ASSERT_EQ(pd(0)->stopCopyback(), 0u);
    EXPECT_EQ(drive(7).state, code(DriveState::HotSpare));
    EXPECT_EQ(model().arrays[0].drives, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(pd(0)->stopCopyback(), kWrongState);
}

TEST_F(PdOperationsTest, ClearRunsOnAnUnconfiguredDrive) {
    model().operationSeconds = 10;
    EXPECT_EQ(pd(0)->startClear(), kWrongState);
    ASSERT_EQ(pd(5)->startClear(), 0u);
    EXPECT_EQ(pd(5)->startClear(), kWrongState) << "already clearing";
    Sleep(5'000);
    std::vector<uint32_t> block = progress(5);
    EXPECT_EQ(block[0], 1u << 2);
    // Half of the 10 seconds gives 65535 / 2 = 32767 and 5 elapsed seconds, so the word is
    // 0x00057FFF.
    EXPECT_EQ(block[3], 5u << 16 | 65535u / 2) << "progress at 12, elapsed at 14";
    ASSERT_EQ(pd(5)->stopClear(), 0u);
    EXPECT_EQ(progress(5)[0], 0u);
    EXPECT_TRUE(logged("Clear aborted on PD 05"));
}

// The one-shot operations: each validated, each refusal leaving the drive
// as it was.
TEST_F(PdOperationsTest, LocateMissingRemovalAndErasure) {
    ASSERT_EQ(pd(5)->startLocate(7), 0u);
    // The argument goes in the upper half of the word and the device id in the lower: 7 << 16 | 5.
    EXPECT_EQ(mailboxes(kDcmdPdStartLocate), std::vector<uint32_t>{0x00070005});
    EXPECT_TRUE(drive(5).locating);
    ASSERT_EQ(pd(5)->stopLocate(), 0u);
    EXPECT_FALSE(drive(5).locating);

    // Only a member that dropped out is marked missing; its row then waits
    // for a replacement.
    EXPECT_EQ(pd(1)->markMissing(), kWrongState);
    drive(1).state = code(DriveState::Offline);
    ASSERT_EQ(pd(1)->markMissing(), 0u);
    EXPECT_TRUE(drive(1).missing);
    // Marking it missing also takes the drive out of its offline state, and it ends up
    // unconfigured bad.
    EXPECT_EQ(drive(1).state, code(DriveState::UnconfiguredBad));
    EXPECT_EQ(model().virtualDrives[0].state, static_cast<uint8_t>(VdState::Degraded));

    // Prepared for removal: spun down until undone.
    EXPECT_EQ(pd(0)->prepareForRemoval(), kWrongState) << "an online member";
    ASSERT_EQ(pd(5)->prepareForRemoval(), 0u);
    EXPECT_TRUE(drive(5).removalReady);
    EXPECT_TRUE(drive(5).spunDown);
    EXPECT_EQ(pd(5)->prepareForRemoval(), kWrongState);
    ASSERT_EQ(pd(5)->undoPrepareForRemoval(), 0u);
    EXPECT_FALSE(drive(5).removalReady);
    EXPECT_FALSE(drive(5).spunDown);

    // Instant secure erase: a secured drive loses its security and its key.
    EXPECT_EQ(pd(6)->instantSecureErase(), 0x4Du) << "not secured";
    drive(6).secured = drive(6).locked = true;
    drive(6).keyId = "key-1";
    ASSERT_EQ(pd(6)->instantSecureErase(), 0u);
    EXPECT_FALSE(drive(6).secured || drive(6).locked);
    EXPECT_EQ(drive(6).keyId, "");

    // Reprovisioning only where the drive offers it.
    EXPECT_EQ(pd(6)->reprovision(), kWrongState);
    // Bit 17 is what offers the operation. Success is expected to clear the word, so the offer
    // does not outlast its use.
    drive(6).infoOps = 1u << 17;
    drive(6).state = code(DriveState::UnconfiguredBad);
    ASSERT_EQ(pd(6)->reprovision(), 0u);
    EXPECT_EQ(drive(6).state, code(DriveState::UnconfiguredGood));
    EXPECT_EQ(drive(6).infoOps, 0u);
    EXPECT_EQ(pd(9)->unsupportedOp(), kFailed);
}

// The performance pages, from the drive's counters: as much of each as the
// command asks for.
TEST_F(PdOperationsTest, StatisticsPages) {
    sim::DriveModel& d = drive(2);
    // Counters 0 to 3 and the last two are 32-bit words, the three between them 64-bit. As 64-bit
    // values, counters 0 and 1 share value 0, with counter 1 in the upper half, counter 4 fills
    // value 2, and counters 7 and 8 share value 5.
    d.statCounters = {120, 2048, 7, 3, 0xFFFF'FFF0, 0, 0, 11, 12};
    d.statHistogram = {5, 6};
    d.statHistogram.resize(38, 0);
    d.statHistogram[37] = 9;
    d.statLongest = {500, 400};

    uint64_t values[PdData::kPerfStatsValues] = {};
    ASSERT_EQ(pd(2)->getPerfStats(4, values), 0u);
    EXPECT_EQ(values[0], uint64_t{2048} << 32 | 120);
    EXPECT_EQ(values[1], uint64_t{3} << 32 | 7);
    EXPECT_EQ(values[2], 0xFFFF'FFF0u) << "sectors read, a u64";
    EXPECT_EQ(values[5], uint64_t{12} << 32 | 11);

    uint8_t longest[PdData::kLongestCommandsSize];
    ASSERT_EQ(pd(2)->getStatistics(2, longest), 0u);
    // Records are 40 bytes long, with the duration at 16 and the time stamp at 20. Two durations
    // were set, so the third record, at 80, must be empty.
    EXPECT_EQ(getLe32(longest + 16), 500u);
    EXPECT_EQ(getLe32(longest + 40 + 16), 400u);
    EXPECT_NE(getLe32(longest + 40 + 20), 0u) << "a time stamp";
    EXPECT_EQ(getLe32(longest + 80 + 20), 0u) << "an empty record";

    uint8_t histogram[PdData::kHistogramSize];
    std::memset(histogram, 0xEE, sizeof histogram);
    ASSERT_EQ(pd(2)->getResponseTimeHistogram(histogram), 0u);
    EXPECT_EQ(getLe32(histogram), 5u);
    // 38 counters of four bytes fill the 152-byte page; the last one starts at 148.
    EXPECT_EQ(getLe32(histogram + 4 * 37), 9u);

    uint8_t other[PdData::kStatisticsSize];
    ASSERT_EQ(pd(2)->getStatistics(4, other), 0u);
    EXPECT_EQ(getLe32(other), 120u);
    // Page 4 is asked for twice, with 56 bytes by getPerfStats and 40 by getStatistics, so the
    // length depends on the call and not on the page alone.
    EXPECT_EQ(lengths(kDcmdDpmGetStatistics), (std::vector<uint32_t>{56, 400, 152, 40}));
    // The histogram call takes no page number and asks for page 3 itself.
    EXPECT_EQ(secondWords(kDcmdDpmGetStatistics), (std::vector<uint32_t>{4, 2, 3, 4}));

    EXPECT_EQ(pd(2)->getStatistics(9, other), 3u) << "no such page";
    failWith(kDcmdDpmGetStatistics, 0x0C);
    // Filled with a pattern so that a write on the failure path would show.
    std::memset(values, 0xEE, sizeof values);
    EXPECT_EQ(pd(2)->getPerfStats(4, values), 0x0Cu);
    EXPECT_EQ(values[0], 0xEEEEEEEEEEEEEEEEu) << "untouched on failure";
}

}  // namespace
