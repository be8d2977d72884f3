// Background operations run on the host's clock: settled up to it before and
// after every host call, they gain the time passed and stop at their end.
#include "sim/firmware/SimBackground.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "support/TestSupport.h"

namespace {

using sim::SimBackground;

TEST(SimBackground, OperationsGainTheTimePassedAndStopAtTheirEnd) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    sim::ControllerModel& c = s.controllers[0];
    c.operationSeconds = 100;
    sim::VirtualDriveModel& vd = c.virtualDrives[0];

    // At rest, nothing is kept for the time passing.
    EXPECT_FALSE(SimBackground::settle(c, 1000));
    EXPECT_EQ(c.settledAt, 0);

    vd.ccRunning = true;
    vd.bgiRunning = true;
    vd.bgiProgress = 60000;
    EXPECT_TRUE(SimBackground::settle(c, 1000)) << "the clock starts with the operations";
    EXPECT_EQ(c.settledAt, 1000);
    EXPECT_EQ(vd.ccProgress, 0);
    EXPECT_FALSE(SimBackground::settle(c, 1000)) << "no time passed";

    EXPECT_TRUE(SimBackground::settle(c, 1025));
    EXPECT_EQ(vd.ccProgress, 25 * 65535 / 100);
    EXPECT_EQ(vd.ccElapsed, 25);
    EXPECT_FALSE(vd.bgiRunning) << "60000 + a quarter is past the end";
    EXPECT_EQ(vd.bgiProgress, 0);
    EXPECT_EQ(vd.bgiElapsed, 0);

    // A clock that went back starts counting again from where it is.
    EXPECT_TRUE(SimBackground::settle(c, 500));
    EXPECT_EQ(vd.ccProgress, 25 * 65535 / 100);
    EXPECT_TRUE(SimBackground::settle(c, 600));
    EXPECT_FALSE(vd.ccRunning) << "25 % and 100 s more";
    EXPECT_EQ(c.settledAt, 0) << "nothing runs any more";
    EXPECT_FALSE(SimBackground::settle(c, 700));
}

// A consistency check started in one run has moved on when a later run
// looks, by the time the clock was advanced in between.
TEST(SimBackground, ALaterRunSeesTheProgress) {
    vxtest::ScopedTempDir dir;
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", dir.file("host.state")}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    ASSERT_EQ(vxtest::runSim({"set", "vd", "0", "cc=on"}, env).status, 0);
    ASSERT_EQ(vxtest::runSim({"advance", "900"}, env).status, 0);
    auto shown = vxtest::runSim({"show", "vd"}, env);
    ASSERT_EQ(shown.status, 0) << shown.err;
    // A quarter of the default hour, and whatever real seconds the runs took
    // (a minute at most, even on a loaded machine).
    const size_t at = shown.out.find("cc.progress: ");
    ASSERT_NE(at, std::string::npos) << shown.out;
    const long progress = std::stol(shown.out.substr(at + 13));
    EXPECT_GE(progress, 900L * 65535 / 3600);
    EXPECT_LE(progress, 960L * 65535 / 3600);
}

}  // namespace
