// The event log, the alarm and the maintenance commands through the data
// object, each read back from what the simulated controller did with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/firmware/FwEventLog.h"

namespace {

// Runs the data object's maintenance calls against a simulated controller whose state the tests
// can reach directly. A test first shapes the model, then builds an AdapterDataCbx over
// controller() and calls it. It checks the returned status, the changed model, and the recorded
// commands by count, transfer length and mailbox word. Outputs are often filled with 0xEE
// beforehand, so that a value left alone can be told from one written. A forced failure has to be
// set up before the call it is meant for.
class AdapterDataCbxMaintenanceTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Appends events straight to the model, so no command is sent and no clear, shutdown or boot
    // mark moves. Sequence numbers run from first to first + count - 1: addEvents(11, 5) gives 11
    // to 15.
    void addEvents(uint32_t first, uint32_t count) {
        for (uint32_t seq = first; seq < first + count; ++seq) {
            sim::EventModel e = sim::newEntity<sim::EventModel>();
            e.sequence = seq;
            e.time = 1000 + seq;
            e.code = static_cast<uint16_t>(0x100 + seq);
            e.description = "event " + std::to_string(seq);
            model().events.push_back(e);
        }
    }
};

TEST_F(AdapterDataCbxMaintenanceTest, EventLogInformationIsTheObjectsBlockReadAnew) {
    addEvents(11, 5);
    // The three marks differ from each other and from the oldest and newest numbers, so two
    // swapped words would show in the comparison below.
    model().eventClearSeq = 10;
    model().eventShutdownSeq = 8;
    model().eventBootSeq = 9;
    AdapterDataCbx data(controller());
    uint32_t* info = nullptr;
    ASSERT_EQ(data.getEventLogInfo(&info), 0u);
    ASSERT_NE(info, nullptr);
    // The order is newest, oldest, clear, shutdown, boot.
    EXPECT_EQ(std::vector<uint32_t>(info, info + 5), (std::vector<uint32_t>{15, 11, 10, 8, 9}));

    addEvents(16, 1);
    uint32_t* again = nullptr;
    ASSERT_EQ(data.getEventLogInfo(&again), 0u);
    EXPECT_EQ(again, info) << "the same block";
    EXPECT_EQ(again[0], 16u) << "read anew";

    failWith(kDcmdCtrlGetEventLogInfo, 0x0C);
    EXPECT_EQ(data.getEventLogInfo(&again), 0x0Cu);
    EXPECT_EQ(again, nullptr) << "no pointer to a block that is gone";
    // The failed request counts too: two good reads and the refused one.
    EXPECT_EQ(sent(kDcmdCtrlGetEventLogInfo), 3u);
}

TEST_F(AdapterDataCbxMaintenanceTest, ClearingTheLogLeavesItsOwnRecordAsTheMark) {
    addEvents(1, 40);
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.clearEventLog(), 0u);
    // All 40 events go, and the clear then logs an event of its own. That event takes number 41,
    // which also becomes the clear mark.
    ASSERT_EQ(model().events.size(), 1u);
    EXPECT_EQ(model().events[0].sequence, 41u) << "numbers go on";
    EXPECT_EQ(model().eventClearSeq, 41u);
}

// The caller's filter word and start reach the controller; the count of none
// is the controller's status 35.
TEST_F(AdapterDataCbxMaintenanceTest, EventsAreListedAndCountedFromASequenceNumber) {
    addEvents(1, 10);
    AdapterDataCbx data(controller());
    const uint32_t everything = 0xFE00FFFF;  // every locale, from the debug class up
    // Room for an 8-byte head and three 256-byte records, 776 bytes. Record i starts at 8 + 256 *
    // i, so the third is at byte 520.
    std::vector<uint8_t> list(8 + 3 * 256);
    ASSERT_EQ(data.getEventList(4, list.data(), static_cast<uint32_t>(list.size()), everything), 0u);
    // Seven events, 4 to 10, qualify, but only 4, 5 and 6 fit.
    ASSERT_EQ(getLe32(&list[0]), 3u);
    EXPECT_EQ(getLe32(&list[8]), 4u);
    EXPECT_EQ(getLe32(&list[8 + 2 * 256]), 6u);
    EXPECT_EQ(lengths(kDcmdCtrlGetEvents), std::vector<uint32_t>{8 + 3 * 256});
    EXPECT_EQ(mailboxes(kDcmdCtrlGetEvents), std::vector<uint32_t>{4});

    // The buffer must hold 20 bytes although the size passed is 0, because 20 is what the call
    // then transfers. After the 8-byte head only 12 are left, too few for a record.
    std::vector<uint8_t> probe(20, 0xEE);
    ASSERT_EQ(data.getEventList(1, probe.data(), 0, everything), 0u);
    EXPECT_EQ(lengths(kDcmdCtrlGetEvents).back(), 20u) << "20 when no size is given";
    EXPECT_EQ(getLe32(&probe[0]), 0u) << "no whole record fits";

    uint8_t count[4] = {};
    ASSERT_EQ(data.getEventCount(count, 8, everything), 0u);
    // Events 8, 9 and 10; the start number itself is included.
    EXPECT_EQ(getLe32(count), 3u);
    EXPECT_EQ(data.getEventCount(count, 11, everything), 35u);
    EXPECT_EQ(data.getEventCount(nullptr, 1, everything), kFailed);
}

// A controller without an alarm is reported as success with status 3, while other failures are
// returned and leave the caller's byte untouched.
TEST_F(AdapterDataCbxMaintenanceTest, AlarmStatusAndItsAbsence) {
    AdapterDataCbx data(controller());
    uint8_t status = 0xEE;
    ASSERT_EQ(data.getAlarmStatus(&status), 0u);
    EXPECT_EQ(status, 1);
    model().alarm = 0;
    ASSERT_EQ(data.getAlarmStatus(&status), 0u);
    EXPECT_EQ(status, 0);
    model().alarmPresent = false;
    ASSERT_EQ(data.getAlarmStatus(&status), 0u) << "no alarm is no failure";
    EXPECT_EQ(status, 3);
    // With the alarm back, the forced status is the only reason for the next call to fail.
    model().alarmPresent = true;
    failWith(kDcmdCtrlGetAlarm, 0x0C);
    status = 0xEE;
    EXPECT_EQ(data.getAlarmStatus(&status), 0x0Cu);
    EXPECT_EQ(status, 0xEE);
}

// Enabling and disabling also show in a held property block, without
// marking it changed; silencing leaves it, and anything else sends nothing.
TEST_F(AdapterDataCbxMaintenanceTest, AlarmActions) {
    struct Case {
        int8_t action;
        uint32_t opcode;  // 0: none sent
        uint32_t status;
        uint8_t heldAlarm;  // property byte 18 afterwards
        bool silenced;
    } const cases[] = {
        {0, kDcmdCtrlDisableAlarm, 0, 0, false},
        {1, kDcmdCtrlEnableAlarm, 0, 1, false},
        {2, kDcmdCtrlSilenceAlarm, 0, 7, true},
        {3, 0, kFailed, 7, false},
        {-1, 0, kFailed, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.action});
        // A new host for each case starts the command counts at zero again. Alarm value 7 is
        // neither off (0) nor on (1), so an action that leaves the alarm alone can be told from
        // one that sets it.
        startPreset("default", [](sim::ControllerModel& m) { m.alarm = 7; });
        AdapterDataCbx data(controller());
        // The block must be held before setAlarm, or there would be no held copy for the action to
        // touch.
        ASSERT_EQ(data.loadProperties(), 0u);
        EXPECT_EQ(data.setAlarm(c.action), c.status);
        // A case with opcode 0 matches none of the three, so each of them must then have been sent
        // zero times.
        for (uint32_t opcode : {kDcmdCtrlDisableAlarm, kDcmdCtrlEnableAlarm, kDcmdCtrlSilenceAlarm})
            EXPECT_EQ(sent(opcode), opcode == c.opcode ? 1u : 0u) << std::hex << opcode;
        EXPECT_EQ(model().alarmSilenced, c.silenced);
        EXPECT_EQ(data.commitProperties(), 0u);
        EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u) << "not marked changed";
        // The next write of the block keeps the alarm as the controller has
        // it: the block is read again for the change.
        uint8_t rate = 40;
        ASSERT_EQ(data.setRebuildRate(&rate), 0u);
        ASSERT_EQ(data.commitProperties(), 0u);
        EXPECT_EQ(model().alarm, c.heldAlarm);
    }
}

TEST_F(AdapterDataCbxMaintenanceTest, FlushShutdownAndRestart) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.flushCache(), 0u);
    EXPECT_EQ(mailboxes(kDcmdCtrlFlushCache), std::vector<uint32_t>{3});

    ASSERT_EQ(data.shutdown(1), 0u);
    ASSERT_EQ(data.restart(1), 0u);
    // Both calls use one opcode and differ in where the argument goes: shutdown puts 1 in the low
    // byte, restart in the byte above it.
    EXPECT_EQ(mailboxes(kDcmdCtrlShutdownOrRestart), (std::vector<uint32_t>{0x0001, 0x0100}));
    ASSERT_EQ(model().events.size(), 2u);
    // Each command logs one event, and that event's number becomes the matching mark: the first
    // for the shutdown, the second for the boot.
    EXPECT_EQ(model().eventShutdownSeq, model().events[0].sequence);
    EXPECT_EQ(model().eventBootSeq, model().events[1].sequence);
}

TEST_F(AdapterDataCbxMaintenanceTest, DiagnosticRunsForTheGivenSecondsUntilStopped) {
    // The clock is pinned in milliseconds while diagnosticUntil is in seconds, hence 1'700'000'000
    // + 90 below. With a running clock the end time could not be compared exactly.
    sim::SimHost::instance().clock().pin(1'700'000'000'000);
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.runDiagnostic(90), 0u);
    EXPECT_EQ(lengths(kDcmdCtrlRunDiagnostic), std::vector<uint32_t>{204800});
    EXPECT_EQ(mailboxes(kDcmdCtrlRunDiagnostic), std::vector<uint32_t>{90});
    EXPECT_EQ(model().diagnosticUntil, 1'700'000'000 + 90);
    ASSERT_EQ(data.stopDiagnostic(), 0u);
    EXPECT_EQ(model().diagnosticUntil, 0);

    // The scratch buffer goes whatever the status; without one nothing is sent.
    failWith(kDcmdCtrlRunDiagnostic, 0x0C);
    EXPECT_EQ(data.runDiagnostic(5), 0x0Cu);
    // 0 makes the very next allocation fail, and -1 switches the failing off again so that later
    // code can allocate.
    vxAllocFailAfter(0);
    EXPECT_EQ(data.runDiagnostic(5), kFailed);
    vxAllocFailAfter(-1);
    // The good run and the one answered 0x0C; the run without a buffer is not among them.
    EXPECT_EQ(sent(kDcmdCtrlRunDiagnostic), 2u);
}

TEST_F(AdapterDataCbxMaintenanceTest, FactoryDefaultsRestoreTheProperties) {
    model().rebuildRate = 80;
    model().coercion = 0;
    model().jbod = true;
    model().spinDownTime = 5;
    model().mfgSpinDownTime = 45;
    // Kept before the call, because restoring moves the sequence number on by one.
    const uint16_t sequence = model().sequence;
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.restoreFactoryDefaults(), 0u);
    // A newly made model supplies the expected defaults, so they need not be repeated here.
    // Spin-down time is the exception: it comes from mfgSpinDownTime, 45 here.
    const sim::ControllerModel fresh = sim::newEntity<sim::ControllerModel>();
    EXPECT_EQ(model().rebuildRate, fresh.rebuildRate);
    EXPECT_EQ(model().coercion, fresh.coercion);
    EXPECT_FALSE(model().jbod);
    EXPECT_EQ(model().spinDownTime, 45) << "the manufacturing default";
    EXPECT_EQ(model().sequence, sequence + 1) << "a stale block written later is refused";
    ASSERT_EQ(model().events.size(), 1u);
}

TEST_F(AdapterDataCbxMaintenanceTest, PreservedCacheListAndDiscard) {
    model().virtualDrives[1].preservedCache = true;
    AdapterDataCbx data(controller());
    uint64_t mask = 0;
    ASSERT_EQ(data.getPreservedCacheList(&mask), 0u);
    // One bit per virtual drive, at the drive's number: drive 1 gives 2.
    EXPECT_EQ(mask, uint64_t{1} << 1);

    ASSERT_EQ(data.discardPreservedCache(1), 0u);
    EXPECT_EQ(mailboxes(kDcmdLdDiscardPreservedCache), std::vector<uint32_t>{0x0101});
    EXPECT_FALSE(model().virtualDrives[1].preservedCache);
    ASSERT_EQ(data.getPreservedCacheList(&mask), 0u);
    EXPECT_EQ(mask, 0u);
    // The two refusals differ: drive 9 does not exist, while drive 1 exists but lost its preserved
    // cache to the discard above.
    EXPECT_EQ(data.discardPreservedCache(9), sim::kFwNoDevice);
    EXPECT_EQ(data.discardPreservedCache(1), sim::kFwInvalidArgs) << "nothing left to discard";
}

}  // namespace
