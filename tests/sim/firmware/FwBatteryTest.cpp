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
#include "sim/firmware/SimBackground.h"

namespace {

// Tests change the simulated model directly and then read through the library's controller, so
// each check covers the path from the model to the bytes of the reply.
class FwBatteryTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Refills the block before every read, so bytes from an earlier reply cannot pass for new ones
    // and a byte left unwritten shows as 0xEE, not as a believable zero. The result is the
    // command's status, with 0 for success.
    uint32_t read(uint32_t opcode, std::vector<uint8_t>& block, uint32_t length) {
        block.assign(length, 0xEE);
        DcmdCbxDpParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwBatteryTest, StatusAndDesignComeFromTheBattery) {
    // A reference into the model, not a copy: what is set here is what the next read reports.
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
    // Taken by length, so the check does not depend on a zero after the eighth character.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&design[49]), 8), "12345678");
}

TEST_F(FwBatteryTest, WithoutABatteryBothReadsAnswerNotPresentAndTheHardwareBitIsClear) {
    std::vector<uint8_t> info;
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(info[1456] & 1u, 1u);
    // Presence is nothing more than an entry in this list. Emptying it makes both battery reads
    // fail, while the controller information still succeeds and only drops bit 0 of byte 1456.
    model().batteries.clear();
    std::vector<uint8_t> block;
    EXPECT_EQ(read(kDcmdBbuGetStatus, block, 64), sim::kFwHardwareAbsent);
    EXPECT_EQ(read(kDcmdBbuGetDesignInfo, block, 64), sim::kFwHardwareAbsent);
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(info[1456] & 1u, 0u);
}

TEST_F(FwBatteryTest, PropertiesWriteChecksWhatTheModuleCanTakeAndChangesNothingOtherwise) {
    sim::BatteryModel& b = model().batteries.at(0);
    b.type = 5;
    b.modesSupported = true;
    b.modes = {1, 4};
    std::vector<uint8_t> props;
    // This reply is the base of the later writes, so a refusal comes from the few bytes a case
    // changes.
    ASSERT_EQ(read(kDcmdBbuGetProperties, props, 32), 0u);
    EXPECT_EQ(getLe32(&props[0]), 2419200u) << "four weeks by default";
    // Takes the block by value, so each write has its own buffer and the caller's bytes stay as
    // they were.
    auto write = [this](std::vector<uint8_t> block) {
        DcmdCbxDpParams p(kDcmdBbuSetProperties, 0, 0, 0, block.data(), 32, 0, 0);
        return controller()->execute(&p);
    };
    struct Case {
        const char* name;
        uint32_t at;
        uint8_t value;
        uint32_t status;
    };
    // The module offers modes 1 and 4, so 2 is refused and 4 is taken. The accepted case must stay
    // last, because the checks after the loop look at what it wrote.
    const Case cases[] = {
        {"auto learn mode 3", 9, 3, sim::kFwInvalidArgs},
        {"a mode the module does not offer", 10, 2, sim::kFwInvalidArgs},
        {"an offered mode", 10, 4, sim::kFwOk},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A full copy, since b itself changes with the model. Byte 20 is altered in the refused
        // writes as well, so a write that stored some fields before failing would show in the
        // comparison.
        const sim::BatteryModel before = b;
        std::vector<uint8_t> block = props;
        block[k.at] = k.value;
        block[20] = 0x77;
        EXPECT_EQ(write(block), k.status);
        if (k.status != 0) {
            EXPECT_TRUE(b == before);
        }
    }
    EXPECT_EQ(b.mode, 4);
    EXPECT_EQ(static_cast<uint8_t>(b.propertiesRest.at(9)), 0x77) << "byte 20 is the 10th unnamed byte";
    b.transparentLearn = true;
    std::vector<uint8_t> warn = props;
    warn[9] = 2;
    EXPECT_EQ(write(warn), sim::kFwInvalidArgs) << "a transparent learner has no warn mode";
}

TEST_F(FwBatteryTest, ShortProbesModesAndGasGaugeBounds) {
    sim::BatteryModel& b = model().batteries.at(0);
    b.modesSupported = true;
    b.modes = {1, 2, 3};
    std::vector<uint8_t> list;
    ASSERT_EQ(read(kDcmdBbuGetModes, list, 12), 0u);
    EXPECT_EQ(getLe32(&list[0]), 3u) << "the count comes first in a short probe";
    // The length fits a 4-byte count and three entries of 8 bytes, 4 + 3 * 8 = 28, which puts the
    // third entry at 4 + 2 * 8 = 20.
    ASSERT_EQ(read(kDcmdBbuGetModes, list, 28), 0u);
    EXPECT_EQ(list[20], 3);
    b.modesSupported = false;
    EXPECT_EQ(read(kDcmdBbuGetModes, list, 12), sim::kFwInvalidCommand);

    b.gasGaugeMemory = {0, 0x11, 0x22};
    // The mailbox words are a read flag, an offset and a byte count; the data comes back in the
    // last two of the nine reply bytes.
    auto gauge = [this](uint32_t mbox0, uint32_t offset, uint32_t count, std::vector<uint8_t>& reply) {
        reply.assign(9, 0xEE);
        DcmdCbxDpParams p(kDcmdCtrlReadGasGauge, mbox0, offset, count, reply.data(), 9, 0, 0);
        return controller()->execute(&p);
    };
    std::vector<uint8_t> reply;
    ASSERT_EQ(gauge(1, 1, 2, reply), 0u);
    // Bytes 0x11 and 0x22 at offsets 1 and 2 read as 0x2211, low byte first.
    EXPECT_EQ(getLe16(&reply[7]), 0x2211);
    ASSERT_EQ(gauge(1, 2, 1, reply), 0u);
    // With a count of 1 the second data byte must be cleared; left alone it would still hold 0xEE.
    EXPECT_EQ(getLe16(&reply[7]), 0x0022);
    // Two bytes from offset 255 would end at 257, one past a memory of 256.
    EXPECT_EQ(gauge(1, 255, 2, reply), sim::kFwInvalidArgs) << "past the gauge's memory";
    EXPECT_EQ(gauge(1, 0, 3, reply), sim::kFwInvalidArgs);
    EXPECT_EQ(gauge(0, 0, 2, reply), sim::kFwInvalidArgs) << "not a read";
}

// The automatic learn cycle starts at its time (counted from then) and is
// scheduled a period on; in warn mode the module only asks for one.
TEST(BatteryLearnClock, AutomaticLearnStartsAtItsTimeOrOnlyWarns) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    sim::ControllerModel& c = s.controllers.at(0);
    sim::BatteryModel& b = c.batteries.at(0);
    b.relativeCharge = 100;
    b.chargeRate = 60;
    b.learnSeconds = 3600;
    b.learnPeriod = 86400;
    b.nextLearn = 1000;
    b.autoLearn = static_cast<uint8_t>(sim::AutoLearnMode::Auto);
    // Seconds from the start of 1970 to the start of 2000. The learn time counts from 2000 while
    // settle takes the time since 1970, so the tests add this.
    const int64_t epoch2000 = 946684800;
    c.timeOffset = 0;
    // One second early, nothing is due and settle reports no change.
    EXPECT_FALSE(sim::SimBackground::settle(s, epoch2000 + 999));
    EXPECT_EQ(b.status, 0u);
    // Settling 600 seconds late must give the state of a cycle begun on time: 600 seconds elapsed,
    // and a charge down by 60 * 600 / 3600 = 10, from 100 to 90.
    EXPECT_TRUE(sim::SimBackground::settle(s, epoch2000 + 1000 + 600));
    EXPECT_EQ(b.status, (1u << 6) | (1u << 4));
    EXPECT_EQ(b.learnElapsed, 600u);
    EXPECT_EQ(b.relativeCharge, 90);
    // The period is added to the time the cycle was due, not to the time of settling, so late
    // calls do not shift the schedule.
    EXPECT_EQ(b.nextLearn, 1000u + 86400u);
    ASSERT_FALSE(c.events.empty());
    EXPECT_EQ(c.events.back().description, "Battery started learn cycle");

    // Ends the running cycle by hand, so the bit checked next can come only from warn mode.
    b.status = 0;
    b.autoLearn = static_cast<uint8_t>(sim::AutoLearnMode::Warn);
    // The due times 1 and 2 periods on have passed and the third falls exactly on this moment. It
    // counts as reached, so the next one is 4 periods on.
    EXPECT_TRUE(sim::SimBackground::settle(s, epoch2000 + 1000 + 3 * 86400));
    EXPECT_EQ(b.status, 1u << 5) << "asks for a learn cycle, runs none";
    EXPECT_EQ(b.nextLearn, 1000u + 4 * 86400u);
}

TEST(BatteryEntity, AtMostOnePerControllerAndNewControllersComeWithOne) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    const sim::EntityKind* battery = sim::SimEntityKinds::find("battery");
    ASSERT_NE(battery, nullptr);
    std::string added, why;
    // The preset's controller already has a battery, so this add must fail and give the reason.
    EXPECT_FALSE(battery->add(s, "", {"type=1"}, added, why));
    EXPECT_EQ(why, "a controller has at most one battery");
    ASSERT_TRUE(battery->set(s, "0", {"status=1024", "fru=FRU00042"}, false, why)) << why;
    EXPECT_EQ(s.controllers[0].batteries.at(0).status, 1024u);
    EXPECT_EQ(s.controllers[0].batteries.at(0).fru, "FRU00042");
    ASSERT_TRUE(battery->remove(s, "0", why)) << why;
    EXPECT_EQ(sim::batteryOf(s.controllers[0]), nullptr);
    // The path names controller 0 and leaves the battery's number open; the add fills it in and
    // reports 0/0.
    ASSERT_TRUE(battery->add(s, "0/", {"type=7", "device-name=VXP-01"}, added, why)) << why;
    EXPECT_EQ(added, "battery 0/0");
    EXPECT_EQ(sim::batteryOf(s.controllers[0])->deviceName, "VXP-01");

    // No arguments are given, so the battery found on the new controller was put there by the add
    // itself.
    ASSERT_TRUE(sim::SimEntityKinds::find("controller")->add(s, "", {}, added, why)) << why;
    EXPECT_NE(sim::batteryOf(s.controllers.back()), nullptr);
}

}  // namespace
