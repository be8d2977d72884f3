// Host facts the reports print come from the simulated host, not from the
// machine the tests run on, and follow the host's values.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/VxSystem.h"
#include "sim/os/SimSystem.h"

namespace {

TEST(SimSystem, VersionNeedsTheStructureSizeAndFollowsTheHost) {
    OSVERSIONINFOA v{};
    EXPECT_FALSE(GetVersionExA(&v));
    v.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&v));

    sim::SimSystem::instance().osBuild = 9200;
    sim::SimSystem::instance().osServicePack = "";
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExA(&v));
    EXPECT_EQ(v.dwBuildNumber, 9200u);
    EXPECT_STREQ(v.szCSDVersion, "");
}

TEST(SimSystem, MemoryAndProcessorFollowTheHost) {
    sim::SimSystem& host = sim::SimSystem::instance();
    host.memoryBytes = 3ull << 30;
    host.memoryFreeBytes = 1ull << 30;
    host.processorLevel = 15;
    MEMORYSTATUS m{};
    m.dwLength = sizeof m;
    GlobalMemoryStatus(&m);
    EXPECT_EQ(m.dwTotalPhys / 1048576, 3072u);
    EXPECT_EQ(m.dwAvailPhys, 1ull << 30);
    EXPECT_EQ(m.dwMemoryLoad, 66u);
    SYSTEM_INFO s{};
    GetSystemInfo(&s);
    EXPECT_EQ(s.wProcessorLevel, 15);
    EXPECT_EQ(s.dwNumberOfProcessors, host.processorCount);
}

}  // namespace
