// The simulated controller's self-description as the firmware hands it out:
// the copy of the property block inside the controller information, the
// images waiting for a reboot, and the allowed-operations word.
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

namespace {

constexpr uint32_t kPendingCount = 760;
constexpr uint32_t kPendingTable = 764;
constexpr uint32_t kImageCount = 180;
constexpr uint32_t kImageTable = 184;
constexpr uint32_t kEntrySize = 72;
constexpr uint32_t kPropertyCopy = 1536;

class FwControllerInfoTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Reads `opcode` into a block of `length` bytes; the firmware status.
    uint32_t read(uint32_t opcode, std::vector<uint8_t>& block, uint32_t length) {
        block.assign(length, 0);
        DcmdCbxDpParams p(opcode, 0, 0, 0, block.data(), length, 0, 0);
        return controller()->execute(&p);
    }

    // The name and version text of image entry `slot` of the table at `table`.
    static std::string name(const std::vector<uint8_t>& info, uint32_t table, uint32_t slot) {
        return reinterpret_cast<const char*>(&info[table + slot * kEntrySize]);
    }
    static std::string version(const std::vector<uint8_t>& info, uint32_t table, uint32_t slot) {
        return reinterpret_cast<const char*>(&info[table + slot * kEntrySize + 8]);
    }
};

TEST_F(FwControllerInfoTest, InformationCarriesThePropertyBlockAsWritten) {
    std::vector<uint8_t> props, info;
    ASSERT_EQ(read(kDcmdCtrlGetProperties, props, 64), 0u);
    props[8] = 60;            // rebuild rate
    props[32 + 1] |= 0x20;    // bit 13: JBOD enabled
    putLe16(&props[38], 45);  // spin-down time
    DcmdCbxDpParams write(kDcmdCtrlSetProperties, 0, 0, 0, props.data(), 64, 0, 0);
    ASSERT_EQ(controller()->execute(&write), 0u);

    ASSERT_EQ(read(kDcmdCtrlGetProperties, props, 64), 0u);
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(props[8], 60);
    EXPECT_EQ(0, std::memcmp(&info[kPropertyCopy], props.data(), 64));
}

TEST_F(FwControllerInfoTest, ImagesFlashedWaitForTheReboot) {
    model().firmwareVersion = "4.720.00-8218";
    std::string why;
    const sim::EntityKind* controllers = sim::SimEntityKinds::find("controller");
    ASSERT_TRUE(controllers->set(state(), "0", {"version.firmware=4.740.00-8452", "version.bios=7.21.00.0"},
                                 false, why))
        << why;

    std::vector<uint8_t> info;
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    ASSERT_EQ(getLe32(&info[kPendingCount]), 2u);
    EXPECT_EQ(name(info, kPendingTable, 0), "APP");
    EXPECT_EQ(version(info, kPendingTable, 0), "4.740.00-8452");
    EXPECT_EQ(name(info, kPendingTable, 1), "BIOS");
    EXPECT_EQ(version(info, kPendingTable, 1), "7.21.00.0");
    EXPECT_EQ(name(info, kImageTable, 0), "APP");
    EXPECT_EQ(version(info, kImageTable, 0), "4.720.00-8218");

    std::vector<std::string> notes;
    sim::SimEntityKinds::reboot(state(), notes);
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(getLe32(&info[kPendingCount]), 0u);
    EXPECT_EQ(version(info, kImageTable, 0), "4.740.00-8452");

    // More waiting than the table holds: the first eight are listed.
    for (uint32_t id = 1; id <= 12; ++id)
        state().pending.push_back({id, "controller", "0", "version.firmware", "9." + std::to_string(id)});
    ASSERT_EQ(read(kDcmdCtrlGetInfo, info, 2048), 0u);
    EXPECT_EQ(getLe32(&info[kPendingCount]), 8u);
    EXPECT_EQ(version(info, kPendingTable, 7), "9.8");
    EXPECT_LE(getLe32(&info[kImageCount]), 8u);
}

TEST_F(FwControllerInfoTest, AllowedOperationsWordOnlyWhereTheQueryIsOffered) {
    std::vector<uint8_t> word;
    model().cfgAllowedOps = 0x2;
    model().allowedOpsSupported = true;
    ASSERT_EQ(read(kDcmdCfgGetAllowedOps, word, 4), 0u);
    EXPECT_EQ(getLe32(word.data()), 0x2u);
    model().allowedOpsSupported = false;
    EXPECT_EQ(read(kDcmdCfgGetAllowedOps, word, 4), sim::kFwUnknownOpcode);
}

// Performance monitoring is offered by bit 11 of the virtual-drive operations
// word at 1508; the host switches it by name, and nothing else moves.
TEST_F(FwControllerInfoTest, PerformanceMonitoringSwitchedByName) {
    constexpr uint32_t kVdOperations = 1508;
    constexpr uint32_t kPerfMonitorBit = 11;
    std::vector<uint8_t> before, after;
    ASSERT_EQ(read(kDcmdCtrlGetInfo, before, 2048), 0u);
    EXPECT_EQ(getLe32(&before[kVdOperations]) >> kPerfMonitorBit & 1u, 0u) << "off by default";
    std::string why;
    ASSERT_TRUE(
        sim::SimEntityKinds::find("controller")->set(state(), "0", {"cap.perf-monitor=on"}, false, why))
        << why;
    ASSERT_EQ(read(kDcmdCtrlGetInfo, after, 2048), 0u);
    EXPECT_EQ(getLe32(&after[kVdOperations]) >> kPerfMonitorBit & 1u, 1u);
    putLe32(&before[kVdOperations], getLe32(&before[kVdOperations]) | 1u << kPerfMonitorBit);
    EXPECT_EQ(before, after);
}

}  // namespace
