#include "support/TestSupport.h"

TEST(Smoke, ToolStartsAndEndsCleanly) {
    vxtest::ScopedTempDir dir;
    auto r = vxtest::runTool({});
    // Without a command line the tool refuses to run and says so.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}
