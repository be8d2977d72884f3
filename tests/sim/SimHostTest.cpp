// Handlers a test puts over the built-in ones belong to the host: they answer
// while that host lives, a request run without a host never sees them, and a
// fresh host (every test starts on one) answers with the built-in handlers
// again.
#include "sim/SimHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimPresets.h"
#include "sim/passthrough/SimPassThrough.h"

namespace {

constexpr uint8_t kOverrideStatus = 0x5A;  // no built-in handler answers with it
const sim::PtKey kInquiryKey{sim::PtTarget::Drive, sim::PtProtocol::Scsi, sim::ptcmd::kInquiry};

uint8_t overrideCommand(sim::FwRequest&) { return kOverrideStatus; }
uint8_t overridePassThrough(sim::FwPassThrough&) { return kOverrideStatus; }

// A controller-properties read, answered as `overrides` and the built-in table say.
uint8_t readProperties(sim::ControllerModel& c, const sim::FwOverrides* overrides) {
    std::vector<uint8_t> data(64);
    sim::FwRequest r{c, kDcmdCtrlGetProperties, {0, 0, 0}, data.data(), 64, false};
    return sim::SimFirmware::execute(r, 0x10, overrides);
}

// A standard INQUIRY to the controller's first drive, answered the same way.
uint8_t inquire(sim::ControllerModel& c, const sim::PtOverrides* overrides) {
    const uint8_t cdb[6] = {sim::ptcmd::kInquiry, 0, 0, 0, 36, 0};
    std::vector<uint8_t> data(36), sense(32);
    sim::FwPassThrough p{
        c, 4, static_cast<uint8_t>(c.drives.at(0).id), 0, cdb, 6, data.data(), 36, sense.data(), false};
    return sim::SimPassThrough::dispatch(p, overrides);
}

TEST(SimHostOverrides, AnOverrideAnswersWhileItsHostLivesAndOnlyThere) {
    sim::HostState state;
    ASSERT_TRUE(sim::SimPresets::build("default", state));
    sim::ControllerModel& c = state.controllers.at(0);
    sim::SimHost& host = sim::SimHost::instance();
    ASSERT_EQ(readProperties(c, &host.firmwareOverrides()), sim::kFwOk);
    ASSERT_EQ(inquire(c, &host.passThroughOverrides()), sim::kFwOk);

    host.firmwareOverrides().set(kDcmdCtrlGetProperties, overrideCommand, sim::FwNeeds::ModelAndEventLog);
    host.passThroughOverrides().set(kInquiryKey, overridePassThrough);
    EXPECT_EQ(readProperties(c, &host.firmwareOverrides()), kOverrideStatus);
    EXPECT_TRUE(sim::SimFirmware::needsEventLog(kDcmdCtrlGetProperties, &host.firmwareOverrides()));
    EXPECT_EQ(inquire(c, &host.passThroughOverrides()), kOverrideStatus);
    // A request run without a host is answered by the built-in handlers.
    EXPECT_EQ(readProperties(c, nullptr), sim::kFwOk);
    EXPECT_FALSE(sim::SimFirmware::needsEventLog(kDcmdCtrlGetProperties, nullptr));
    EXPECT_EQ(inquire(c, nullptr), sim::kFwOk);

    // A null override takes the command away on this host: the opcode is
    // unknown, the INQUIRY is refused as a field of a command the drive knows.
    host.firmwareOverrides().set(kDcmdCtrlGetProperties, nullptr);
    host.passThroughOverrides().set(kInquiryKey, nullptr);
    EXPECT_EQ(readProperties(c, &host.firmwareOverrides()), sim::kFwUnknownOpcode);
    EXPECT_EQ(inquire(c, &host.passThroughOverrides()), sim::kFwScsiError);

    host.reset();
    EXPECT_EQ(readProperties(c, &host.firmwareOverrides()), sim::kFwOk);
    EXPECT_EQ(inquire(c, &host.passThroughOverrides()), sim::kFwOk);
}

// Two tests that each leave overrides behind: run in one process, in either
// order, the second finds only the built-in handlers on its host.
class SimHostOverridesLeft : public ::testing::TestWithParam<int> {};

TEST_P(SimHostOverridesLeft, NeverReachTheNextTest) {
    const sim::SimHost& before = sim::SimHost::instance();
    EXPECT_TRUE(sim::SimFirmware::findHandler(kDcmdCtrlGetProperties, &before.firmwareOverrides()) ==
                sim::SimFirmware::builtIn(kDcmdCtrlGetProperties));
    EXPECT_TRUE(sim::SimPassThrough::findHandler(kInquiryKey, &before.passThroughOverrides()) ==
                sim::SimPassThrough::findHandler(kInquiryKey, nullptr));
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetProperties, overrideCommand);
    sim::SimHost::instance().passThroughOverrides().set(kInquiryKey, overridePassThrough);
}

INSTANTIATE_TEST_SUITE_P(TwoTests, SimHostOverridesLeft, ::testing::Range(0, 2));

}  // namespace
