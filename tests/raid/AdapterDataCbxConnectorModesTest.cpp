// The connector modes: read once, changed in the held block, sent back whole
// by the commit and only when something changed. A connector without a mode
// keeps none, no connector loses its mode, and no connector past the block's
// four is read, whatever count the firmware gives. A new mode is used from
// the controller's next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"

namespace {

class AdapterDataCbxConnectorModesTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default", [](sim::ControllerModel& c) {
            c.connectors[0].mode = 1;
            c.connectors.push_back(sim::newConnector(2, "Port 8 - 11", 0));  // no mode to change
        });
    }
    // The modes in use now, or those the controller uses after its next
    // start (a new mode waits for it).
    std::vector<uint8_t> modesInUse() {
        std::vector<uint8_t> out;
        for (const sim::ConnectorModel& c : model().connectors) out.push_back(c.mode);
        return out;
    }
    std::vector<uint8_t> modes() {
        sim::HostState next = state();
        std::vector<std::string> notes;
        sim::SimEntityKinds::reboot(next, notes);
        EXPECT_TRUE(notes.empty());
        std::vector<uint8_t> out;
        for (const sim::ConnectorModel& c : next.controllers.at(0).connectors) out.push_back(c.mode);
        return out;
    }
};

TEST_F(AdapterDataCbxConnectorModesTest, AChangedModeIsCommittedOnce) {
    model().connectors[1].mode = 2;
    AdapterDataCbx data(controller());
    uint8_t count = 0;
    ASSERT_EQ(data.getConnectorCount(&count), 0u);
    EXPECT_EQ(count, 3);
    uint8_t mode = 0xAA;
    ASSERT_EQ(data.getConnectorMode(&mode, 1), 0u);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(data.getConnectorMode(&mode, 3), kFailed);

    ASSERT_EQ(data.setConnectorMode(3, 0), 0u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 2, 0})) << "nothing before the commit";
    ASSERT_EQ(data.commitConnectorModes(), 0u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{3, 2, 0}));
    EXPECT_EQ(modesInUse(), (std::vector<uint8_t>{1, 2, 0})) << "until the controller starts again";
    EXPECT_EQ(data.commitConnectorModes(), 0u);
    EXPECT_EQ(lengths(kDcmdConnectorSetModes), std::vector<uint32_t>{5});
    EXPECT_EQ(lengths(kDcmdConnectorGetModes), (std::vector<uint32_t>{5, 5})) << "read again for the change";
}

TEST_F(AdapterDataCbxConnectorModesTest, ModesThatCannotChangeAreRefusedHere) {
    AdapterDataCbx data(controller());
    EXPECT_EQ(data.setConnectorMode(2, 0), kFailed) << "before a load";
    EXPECT_EQ(data.commitConnectorModes(), kFailed) << "before a load";
    ASSERT_EQ(data.loadConnectorModes(), 0u);
    EXPECT_EQ(data.commitConnectorModes(), 0u) << "nothing changed";
    EXPECT_EQ(data.setConnectorMode(2, 1), kFailed) << "connector 1 has no mode";
    EXPECT_EQ(data.setConnectorMode(0, 0), kFailed) << "no mode 0";
    EXPECT_EQ(data.setConnectorMode(2, 3), kFailed) << "past the count";
    EXPECT_EQ(data.commitConnectorModes(), 0u);
    EXPECT_EQ(sent(kDcmdConnectorSetModes), 0u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 0, 0}));
}

// The firmware checks the block against its own state: a connector that lost
// its mode, or a count that no longer holds, refuses the whole write.
TEST_F(AdapterDataCbxConnectorModesTest, TheFirmwareRefusesABlockThatNoLongerFits) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setConnectorMode(1, 0), kFailed);
    ASSERT_EQ(data.loadConnectorModes(), 0u);
    ASSERT_EQ(data.setConnectorMode(4, 0), 0u);
    model().connectors.push_back(sim::newConnector(3, "Port 12 - 15", 1));
    EXPECT_EQ(data.commitConnectorModes(), 0x03u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 0, 0, 1}));

    AdapterDataCbx again(controller());
    ASSERT_EQ(again.loadConnectorModes(), 0u);
    ASSERT_EQ(again.setConnectorMode(4, 3), 0u);
    model().connectors[3].mode = 0;
    EXPECT_EQ(again.commitConnectorModes(), 0x03u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(AdapterDataCbxConnectorModesTest, ConnectorsPastTheBlocksFourAreNeverRead) {
    for (uint8_t id = 3; id < 6; ++id) model().connectors.push_back(sim::newConnector(id, "More", 1));
    AdapterDataCbx data(controller());
    uint8_t count = 0;
    ASSERT_EQ(data.getConnectorCount(&count), 0u);
    EXPECT_EQ(count, 4);
    uint8_t mode = 0xAA;
    EXPECT_EQ(data.getConnectorMode(&mode, 4), kFailed);
    EXPECT_EQ(data.setConnectorMode(2, 4), kFailed);
    EXPECT_EQ(mode, 0xAA);
    // The count the firmware gave goes back unchanged.
    ASSERT_EQ(data.setConnectorMode(2, 3), 0u);
    EXPECT_EQ(data.commitConnectorModes(), 0u);
    EXPECT_EQ(modes(), (std::vector<uint8_t>{1, 0, 0, 2, 1, 1}));
}

TEST_F(AdapterDataCbxConnectorModesTest, AFailedReadIsReturnedAndNothingHeld) {
    failWith(kDcmdConnectorGetModes, 0x01);
    AdapterDataCbx data(controller());
    uint8_t count = 0xAA;
    EXPECT_EQ(data.getConnectorCount(&count), 0x01u);
    EXPECT_EQ(count, 0xAA);
    EXPECT_EQ(data.commitConnectorModes(), kFailed);
    EXPECT_EQ(data.loadConnectorModes(), 0u);
}

}  // namespace
