// A configuration deletes everything it made, each spare once, and none of
// the drives, which the drive cache keeps.
#include "raid/RmCfg.h"

#include <gtest/gtest.h>

#include "raid/ConfigDoubles.h"

namespace {

TEST(RmCfg, DeletesEverySpareOnceAndNoDrive) {
    vxtest::LinkedConfig config;
    EXPECT_EQ(config.cfg->getArrayList()->getCount(), 2);
    EXPECT_EQ(config.cfg->getSpareList()->getCount(), 1);  // dedicated spares only through their arrays

    delete config.cfg;
    config.cfg = nullptr;
    EXPECT_EQ(config.sparesDeleted, 4);
    for (PhysicalDevice* pd : config.drives) {  // still there, as the drive cache owns them
        uint16_t id = 0xFFFF;
        EXPECT_EQ(pd->getDeviceId(&id), 0u);
    }
}

TEST(RmCfg, AnEmptyConfigurationDeletesNothing) {
    auto* cfg = new RmCfg();
    EXPECT_EQ(cfg->getVdList(), nullptr);
    EXPECT_EQ(cfg->isForeign(), 0);
    EXPECT_EQ(cfg->setIsForeign(1), 0u);
    EXPECT_EQ(cfg->isForeign(), 1);
    delete cfg;
}

}  // namespace
