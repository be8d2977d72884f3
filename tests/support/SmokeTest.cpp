#include "support/TestSupport.h"

TEST(Smoke, ToolStartsAndEndsCleanly) {
    vxtest::ScopedTempDir dir;
    auto r = vxtest::runTool({});
    EXPECT_EQ(r.status, 0);
}
