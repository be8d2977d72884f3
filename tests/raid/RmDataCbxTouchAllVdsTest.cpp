// Touching every virtual drive: a READ (10) of block 0 of each, through the
// RAID manager's configuration.
#include <cstdint>

#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "sim/SimHost.h"

namespace {

constexpr uint8_t kFrameToVirtualDrive = 3;
constexpr uint8_t kRead10 = 0x28;

class TouchAllVdsTest : public vxtest::RaidTest {
protected:
    // The READ (10) commands sent to virtual drives, with their lengths.
    std::vector<uint32_t> reads() {
        std::vector<uint32_t> lengths;
        for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
            if (r.frameCommand == kFrameToVirtualDrive && r.opcode == kRead10)
                lengths.push_back(r.dataLength);
        return lengths;
    }
};

TEST_F(TouchAllVdsTest, ReadsTheFirstBlockOfEveryDrive) {
    startPreset("default");
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0u);
    forgetTrace();
    EXPECT_FALSE(manager->touchAllVds());
    EXPECT_EQ(reads(), (std::vector<uint32_t>{512, 512}));
}

// Without a configuration no drive can be reached: that is not success.
TEST_F(TouchAllVdsTest, NoConfigurationIsNotSuccess) {
    startPreset("default");
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->touchAllVds());
    EXPECT_TRUE(reads().empty());
}

TEST_F(TouchAllVdsTest, OneDriveReadsRegardlessOfTheReadsStatus) {
    startPreset("default");
    VdDataCbx missing(controller(), new VdIdCbx(0, 9, 1));  // no such drive: the read fails
    EXPECT_FALSE(missing.readFirstSector());
    EXPECT_EQ(reads(), (std::vector<uint32_t>{512}));
}

}  // namespace
