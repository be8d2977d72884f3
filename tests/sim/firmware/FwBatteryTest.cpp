// The simulated battery: the `battery` entity (one per controller at most,
// present when it exists) and the status and design reads the firmware
// answers from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimPresets.h"

namespace {

class FwBatteryTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    uint32_t read(uint32_t opcode, std::vector<uint8_t>& block, uint32_t length) {
        block.assign(length, 0xEE);
        DcmdCbxDpParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwBatteryTest, StatusAndDesignComeFromTheBattery) {
    sim::BatteryModel& b = model().batteries.at(0);
    b.type = 5;
    b.typeDetail = 1;
    b.status = (1u << 6) | (1u << 12);
    b.deviceName = "VXB-08";
    model().moduleFwVersion = "12345678";
    std::vector<uint8_t> status;
    ASSERT_EQ(read(kDcmdBbuGetStatus, status, 64), 0u);
    EXPECT_EQ(status[0], 5);
    EXPECT_EQ(status[1], 1);
    EXPECT_EQ(getLe32(&status[8]), (1u << 6) | (1u << 12));
    std::vector<uint8_t> design;
    ASSERT_EQ(read(kDcmdBbuGetDesignInfo, design, 64), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&design[26]), "VXB-08");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&design[49]), 8), "12345678");
}

TEST_F(FwBatteryTest, WithoutABatteryBothReadsAnswerNotPresentAndTheHardwareBitIsClear) {
    std::vector<uint8_t> info;
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(info[1456] & 1u, 1u);
    model().batteries.clear();
    std::vector<uint8_t> block;
    EXPECT_EQ(read(kDcmdBbuGetStatus, block, 64), sim::kFwHardwareAbsent);
    EXPECT_EQ(read(kDcmdBbuGetDesignInfo, block, 64), sim::kFwHardwareAbsent);
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(info[1456] & 1u, 0u);
}

TEST(BatteryEntity, AtMostOnePerControllerAndNewControllersComeWithOne) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    const sim::EntityKind* battery = sim::SimEntityKinds::find("battery");
    ASSERT_NE(battery, nullptr);
    std::string added, why;
    EXPECT_FALSE(battery->add(s, "", {"type=1"}, added, why));
    EXPECT_EQ(why, "a controller has at most one battery");
    ASSERT_TRUE(battery->set(s, "0", {"status=1024", "fru=FRU00042"}, false, why)) << why;
    EXPECT_EQ(s.controllers[0].batteries.at(0).status, 1024u);
    EXPECT_EQ(s.controllers[0].batteries.at(0).fru, "FRU00042");
    ASSERT_TRUE(battery->remove(s, "0", why)) << why;
    EXPECT_EQ(sim::batteryOf(s.controllers[0]), nullptr);
    ASSERT_TRUE(battery->add(s, "0/", {"type=7", "device-name=VXP-01"}, added, why)) << why;
    EXPECT_EQ(added, "battery 0/0");
    EXPECT_EQ(sim::batteryOf(s.controllers[0])->deviceName, "VXP-01");

    ASSERT_TRUE(sim::SimEntityKinds::find("controller")->add(s, "", {}, added, why)) << why;
    EXPECT_NE(sim::batteryOf(s.controllers.back()), nullptr);
}

}  // namespace
