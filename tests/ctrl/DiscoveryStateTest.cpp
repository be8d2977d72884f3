// The adapters and the storage library in the simulated host's state file.
#include <gtest/gtest.h>

#include <string>

#include "sim/os/SimAdapters.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"

namespace {

using sim::HostState;
using sim::SimStateFile;

TEST(DiscoveryState, AdaptersAndLibraryRoundTrip) {
    HostState s;
    ASSERT_TRUE(sim::SimPresets::build("library", s));
    // An adapter lacking the optional parts, appended after the preset's two, so that absent
    // values are written and read back too.
    sim::AdapterModel odd = sim::SimAdapters::plain(7, 0);
    odd.hasHardwareId = false;
    odd.portPath.clear();
    s.adapters.push_back(odd);

    const std::string text = SimStateFile::format(s);
    HostState back;
    std::string error;
    ASSERT_TRUE(SimStateFile::parse(text, back, error)) << error;
    // Formatting the parsed state again compares every field the format writes, including those
    // not checked one by one below.
    EXPECT_EQ(SimStateFile::format(back), text);
    ASSERT_EQ(back.adapters.size(), 3u);
    EXPECT_EQ(back.adapters[0].hardwareId, "PCI\\VEN_1000&DEV_005D&SUBSYS_9A001000&REV_02");
    EXPECT_EQ(back.adapters[0].inquiry.back().targetId, 64);
    EXPECT_FALSE(back.adapters[2].hasHardwareId);
    EXPECT_TRUE(back.adapters[2].portPath.empty());
    EXPECT_TRUE(back.adapters[2].inquiry.empty());
    EXPECT_TRUE(back.library.present);
    EXPECT_EQ(back.library.controllerIds, (std::vector<uint32_t>{5, 9}));
}

TEST(DiscoveryState, BadAdapterRecordsAreRejected) {
    const std::string head = "vxsim-state 3\n";
    // Records count from 0, which is why a first record numbered 1 is out of order. An inquiry
    // entry is path, target and LUN joined by dots, so "1.64" lacks its last part.
    for (const char* line : {
             "adapter 1 instance=x hwid=- port=- inquiry=-\n",        // out of order
             "adapter 0 instance=x hwid=- port=- inquiry=1.64\n",     // no LUN
             "adapter 0 instance=x hwid=- port=- inquiry=1.300.0\n",  // target too big
             "adapter 0 instance=x hwid=- port=-\n",                  // no inquiry
             "library 5 nine\n",
         }) {
        HostState out;
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(head + line + "end 2\n", out, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
