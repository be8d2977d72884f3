// Advanced event capture, drive performance monitoring, the performance mode
// and the downgrade permission through the data object, against the
// simulated firmware's state.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/firmware/FwEventLog.h"

namespace {

using Mailbox = std::array<uint32_t, 3>;

// The mailboxes of every command with `opcode`, as they were sent.
std::vector<Mailbox> mailboxesOf(uint32_t opcode) {
    // Records with a nonzero control code are left out even when the opcode matches. The order of
    // the trace is kept, so a test can compare a whole sequence of commands at once.
    std::vector<Mailbox> out;
    for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
        if (r.opcode == opcode && r.controlCode == 0) out.push_back({r.mbox[0], r.mbox[1], r.mbox[2]});
    return out;
}

class AdapterDataCbxMonitoringTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Logs through the firmware's own log function, the path a running capture takes its events
    // from. Codes start at 0x40 again on each call.
    void logEvents(int n) {
        for (int i = 0; i < n; ++i)
            sim::FwEventLog::log(model(), static_cast<uint16_t>(0x40 + i), sim::EventClass::Info,
                                 sim::EventLocale::kController, "event");
    }
};

// The status readAecData returns as long as the capture has not been stopped.
constexpr uint32_t kCaptureRunning = 97;

// The capture is asked for 3 events while 5 are logged, so it must keep the first three and drop
// the rest.
TEST_F(AdapterDataCbxMonitoringTest, ACaptureTakesTheEventsLoggedWhileItRuns) {
    AdapterDataCbx data(controller());
    logEvents(2);  // before the capture: not taken
    ASSERT_EQ(data.startAdvancedEventCapture(3), 0u);
    EXPECT_TRUE(model().aecEnabled && model().aecStarted);
    // Read after the start, so it names the first event that logEvents(5) is about to write.
    const uint32_t firstSeq = sim::FwEventLog::newest(model()) + 1;
    logEvents(5);

    std::vector<uint8_t> segment(32768, 0xEE);
    uint32_t count = 0xAAAA;
    // The three wanted events are already in by now, yet the segment cannot be read before
    // stopAec.
    EXPECT_EQ(data.readAecData(segment.data(), 0, &count), kCaptureRunning);
    EXPECT_EQ(count, 0u) << "mailbox word 1 as sent";

    ASSERT_EQ(data.stopAec(), 0u);
    uint8_t settings[40];
    // The fill gives the check of bytes 24 to 27 its meaning: they are zero only if getAecSettings
    // clears the block before reading.
    std::fill(std::begin(settings), std::end(settings), 0xEE);
    ASSERT_EQ(data.getAecSettings(settings), 0u);
    EXPECT_EQ(settings[0], 1) << "enabled";
    EXPECT_EQ(settings[1], 0) << "stopped";
    EXPECT_EQ(getLe32(settings + 4), 3u) << "to capture";
    EXPECT_EQ(getLe32(settings + 8), 3u) << "captured";
    EXPECT_EQ(getLe32(settings + 12), 1u) << "segments";
    EXPECT_EQ(getLe32(settings + 24), 0u) << "zeroed before the read";

    ASSERT_EQ(data.readAecData(segment.data(), 0, &count), 0u);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(getLe32(segment.data()), firstSeq) << "the first record is the first event after the start";
    count = 0xAAAA;
    // Segments count from 0 and there is one, so segment 1 is refused. Unlike the read during the
    // capture, this one does not touch count.
    EXPECT_EQ(data.readAecData(segment.data(), 1, &count), 0x03u);
    EXPECT_EQ(count, 0xAAAAu) << "left alone on status 3";
    // Only the start, with its count of 3, and the stop are listed: the reads go out under other
    // opcodes, and the mode change and disabling come later.
    EXPECT_EQ(mailboxesOf(kDcmdCtrlEventCapture), (std::vector<Mailbox>{{2, 3, 0}, {1, 0, 0}}));
    EXPECT_EQ(lengths(kDcmdCtrlReadEventCapture), std::vector<uint32_t>(3, 32768));

    ASSERT_EQ(data.setAecMode(1), 0u);
    EXPECT_EQ(model().aecMode, 1);
    ASSERT_EQ(data.disableAec(), 0u);
    EXPECT_FALSE(model().aecEnabled);
}

TEST_F(AdapterDataCbxMonitoringTest, FilterMasksAreSetAndClearedPerGroup) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setAecFilterMask(16, 2), 0u);
    ASSERT_EQ(data.setAecFilterMask(0x30, 0), 0u);
    // The list is indexed by group. Setting group 2 first leaves group 1 at zero between the two
    // masks that were set.
    EXPECT_EQ(model().aecFilterMasks, (std::vector<uint32_t>{0x30, 0, 16}));
    ASSERT_EQ(data.clearAecFilterMask(0x10, 0), 0u);
    // A clear takes away just the bits given: 0x30 without 0x10 is 0x20.
    EXPECT_EQ(model().aecFilterMasks[0], 0x20u);
    // Word 0 is 4 for a set and 5 for a clear, followed by the group and then the mask, the
    // reverse of the argument order.
    EXPECT_EQ(mailboxesOf(kDcmdCtrlEventCapture),
              (std::vector<Mailbox>{{4, 2, 16}, {4, 0, 0x30}, {5, 0, 0x10}}));
    uint8_t settings[40] = {};
    ASSERT_EQ(data.getAecSettings(settings), 0u);
    EXPECT_EQ(getLe32(settings + 16), 0x20u) << "host filter mask";
    EXPECT_EQ(data.setAecFilterMask(1, 200), 0x03u) << "no such group";
}

// Reports success but changes the mask in the mailbox: 16 comes back as 0x110.
uint8_t answerWithAnotherMask(sim::FwRequest& r) {
    r.mbox[2] |= 0x100;
    return sim::kFwOk;
}

TEST_F(AdapterDataCbxMonitoringTest, AMaskTheFirmwareDidNotTakeIsAFailure) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlEventCapture, answerWithAnotherMask);
    AdapterDataCbx data(controller());
    // The status was good, so the failure can only come from comparing the returned mask with the
    // one sent.
    EXPECT_EQ(data.setAecFilterMask(16, 2), kFailed);
    EXPECT_EQ(data.clearAecFilterMask(16, 2), 0u) << "a clear is not checked";
    failWith(kDcmdCtrlEventCapture, 0x2D);
    // A firmware status is handed on as it is, not turned into kFailed.
    EXPECT_EQ(data.setAecFilterMask(16, 2), 0x2Du);
}

TEST_F(AdapterDataCbxMonitoringTest, DriveMonitoringConfigurationAndModes) {
    model().dpmEnabled = true;
    model().dpmMaxCommands = 32;
    model().dpmMaxLatency = 10;
    model().dpmTickRate = 1000000;
    AdapterDataCbx data(controller());
    uint8_t state = 0xAA;
    uint32_t config[4] = {};
    ASSERT_EQ(data.getDpmConfig(&state, config), 0u);
    EXPECT_EQ(state, 1);
    // The on/off state is in bit 0 and the command limit in the upper half: 1 and 32 give
    // 0x00200001.
    EXPECT_EQ(config[0], 1u | 32u << 16);
    EXPECT_EQ(config[1], 10u);
    EXPECT_EQ(config[2], 1000000u);
    EXPECT_EQ(config[3], 0u);
    // The configuration pointer may be null when only the state is wanted.
    ASSERT_EQ(data.getDpmConfig(&state, nullptr), 0u);

    // The 9 is dropped: only action 2 carries its second argument into the mailbox.
    EXPECT_EQ(data.setDpmConfig(0, 9), 0u);
    EXPECT_FALSE(model().dpmEnabled);
    EXPECT_EQ(data.setDpmConfig(1, 0), 0u);
    EXPECT_TRUE(model().dpmEnabled);
    EXPECT_EQ(data.setDpmConfig(2, 30), 0u);
    EXPECT_EQ(data.setDpmConfig(2, 1), 0x03u) << "no such kind of statistics";
    EXPECT_EQ(data.setDpmConfig(7, 0), 0u);
    EXPECT_EQ(data.setDpmConfig(3, 2), 0u);
    // Six calls but four commands: actions 7 and 3 return 0 without sending anything, while the
    // refused {2, 1, 0} did reach the firmware.
    EXPECT_EQ(mailboxesOf(kDcmdDpmSetConfig),
              (std::vector<Mailbox>{{0, 0, 0}, {1, 0, 0}, {2, 30, 0}, {2, 1, 0}}));

    failWith(kDcmdDpmGetConfig, 0x01);
    state = 0xAA;
    EXPECT_EQ(data.getDpmConfig(&state, config), 0x01u);
    EXPECT_EQ(state, 0xAA);
}

TEST_F(AdapterDataCbxMonitoringTest, ThePerformanceModeIsSetInThePropertiesAndReadFromTheInformation) {
    AdapterDataCbx data(controller());
    // 0xFE keeps only its low two bits, which gives mode 2.
    ASSERT_EQ(data.setPerfMode(0xFE), 0u);  // the low two bits
    ASSERT_EQ(data.setPerfModeTuning(7, 0xAB, 0xCD), 0u);
    ASSERT_EQ(data.setPerfModeTuning(0, 0x11, 0x22), 0u);
    // Pairs run from 0 to 7, two bytes each from byte 48. Pair 8 would start at byte 64, just past
    // the property block.
    EXPECT_EQ(data.setPerfModeTuning(8, 1, 2), kFailed);
    // The setters change only the held block; the model sees the mode and both pairs with this one
    // write.
    ASSERT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(model().perfMode, 2);
    // Property bytes 62 and 63 are the last pair, from byte 48 on.
    ASSERT_EQ(model().perfTuning.size(), 16u);
    EXPECT_EQ(static_cast<uint8_t>(model().perfTuning[14]), 0xAB);
    EXPECT_EQ(static_cast<uint8_t>(model().perfTuning[15]), 0xCD);
    EXPECT_EQ(static_cast<uint8_t>(model().perfTuning[0]), 0x11);

    // A second object holds nothing from the setters, so its answers must come from the
    // controller.
    AdapterDataCbx fresh(controller());
    uint8_t mode = 0xAA, first = 0, second = 0;
    ASSERT_EQ(fresh.getPerfMode(&mode), 0u);
    EXPECT_EQ(mode, 2);
    ASSERT_EQ(fresh.getPerfModeTuning(7, &first, &second), 0u);
    EXPECT_EQ(first, 0xAB);
    EXPECT_EQ(second, 0xCD);
    EXPECT_EQ(fresh.getPerfModeTuning(8, &first, &second), kFailed);
}

TEST_F(AdapterDataCbxMonitoringTest, DowngradeIsAllowedOnRequest) {
    AdapterDataCbx data(controller());
    EXPECT_FALSE(model().downgradeAllowed);
    ASSERT_EQ(data.downgradeController(), 0u);
    EXPECT_TRUE(model().downgradeAllowed);
    // The command carries no data; its effect is the permission flag in the model.
    EXPECT_EQ(lengths(kDcmdCtrlAllowDowngrade), std::vector<uint32_t>{0});
}

}  // namespace
