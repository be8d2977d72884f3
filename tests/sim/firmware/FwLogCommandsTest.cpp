// The simulated firmware's terminal-log and bad-block-log commands on their
// own: a short probe of the terminal log gets what fits and says so, and the
// bad-block log refuses a drive it does not have, a reference to a changed
// configuration, and every read while bad-block management is off.
#include <gtest/gtest.h>

#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"

namespace {

constexpr uint16_t kToHost = 0x17;

struct LogController {
    sim::ControllerModel c = sim::newEntity<sim::ControllerModel>();

    LogController() {
        for (uint16_t target : {0, 5}) {
            sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
            v.target = target;
            v.sequence = static_cast<uint16_t>(10 + target);
            v.badBlocks = target + 1u;
            v.badBlocksCorrected = 100u + target;
            c.virtualDrives.push_back(v);
        }
    }
    uint8_t read(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>& data) {
        sim::FwRequest r{c, opcode, {mbox0, 0, 0}, data.data(), static_cast<uint32_t>(data.size()), false};
        return sim::SimFirmware::execute(r, kToHost, nullptr);
    }
};

TEST(FwLogCommands, AShortTerminalLogProbeGetsWhatFits) {
    LogController l;
    l.c.terminalLog = "0123456789";
    std::vector<uint8_t> probe(12);
    ASSERT_EQ(l.read(kDcmdCtrlReadTerminalLog, 2, probe), 0);
    EXPECT_EQ(getLe32(probe.data()), 10u) << "the whole log's length";
    EXPECT_EQ(getLe32(probe.data() + 4), 4u);
    EXPECT_EQ(std::string(probe.begin() + 8, probe.end()), "2345");
}

TEST(FwLogCommands, BadBlockLogByReferenceAndForEveryTarget) {
    LogController l;
    std::vector<uint8_t> entry(32);
    ASSERT_EQ(l.read(kDcmdLdGetBadBlockLog, 5 | 15u << 16, entry), 0);
    EXPECT_EQ(getLe64(entry.data()), 105u);
    EXPECT_EQ(getLe64(entry.data() + 8), 6u);
    EXPECT_EQ(l.read(kDcmdLdGetBadBlockLog, 3 | 13u << 16, entry), 0x0C) << "no such drive";
    EXPECT_EQ(l.read(kDcmdLdGetBadBlockLog, 5 | 14u << 16, entry), 0x67) << "a stale sequence number";

    std::vector<uint8_t> list(2056);
    ASSERT_EQ(l.read(kDcmdLdGetAllBadBlockLogs, 0, list), 0);
    EXPECT_EQ(getLe32(list.data()), 2u);
    EXPECT_EQ(getLe64(list.data() + 8 + 32 * 5), 105u);
    EXPECT_EQ(getLe64(list.data() + 8 + 32 * 0 + 8), 1u);

    l.c.mfgVdBbm = false;
    EXPECT_EQ(l.read(kDcmdLdGetBadBlockLog, 5 | 15u << 16, entry), 0x01);
    EXPECT_EQ(l.read(kDcmdLdGetAllBadBlockLogs, 0, list), 0x01);
}

}  // namespace
