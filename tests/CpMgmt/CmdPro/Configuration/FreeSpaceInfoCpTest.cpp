// -CfgFreeSpaceinfo on the simulated `default` controller: its RAID 1 (array
// 0, drives 0 and 1) and RAID 5 (array 1) changed per case to leave free
// segments. Each run is the whole tool in this process.
#include <gtest/gtest.h>

#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

const std::string kFsFullSpan = "SPAN: 0 Number of Free Space Slots: 0\n";

class FreeSpaceInfoCpTest : public vxtest::InProcessToolRunTest {};

// The RAID 1 takes blocks 1000 to 9191 of an array of 12192 blocks per
// drive: 1000 blocks free before it and 3000 after, as much usable space on a
// mirror.
TEST_F(FreeSpaceInfoCpTest, SegmentsWithTheirSizesAndTheSpanTotal) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.arrays[0].blocks = 12192;
        c.virtualDrives[0].offset = 1000;
        c.virtualDrives[0].blocks = 8192;
    });
    auto r = run({"-CfgFreeSpaceinfo", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Number of DISK GROUPS: 2\n\n"
                         "DISK GROUP: 0 Number of Spans: 1\n\n"
                         "SPAN: 0 Number of Free Space Slots: 2\n"
                         "Slot: 0 Free space: 0x3e8 blocks(500 KB)\n"
                         "Slot: 1 Free space: 0xbb8 blocks(1.464 MB)\n"
                         "SPAN: 0 Total Number of Free Space : 0xfa0 blocks(1.953 MB)\n\n"
                         "DISK GROUP: 1 Number of Spans: 1\n\n" +
                         kFsFullSpan + exitLine(0));
    EXPECT_EQ(r.exitCode, 0u);
}

TEST_F(FreeSpaceInfoCpTest, ACountOfZeroWithoutConfiguration) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.virtualDrives.clear();
        c.arrays.clear();
        c.spares.clear();
        for (sim::DriveModel& d : c.drives) d.state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
    });
    auto r = run({"-CfgFreeSpaceinfo", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Number of DISK GROUPS: 0\n\n" + exitLine(0));
}

// Parity: the RAID 5 on three drives, moved to the second half of its array,
// leaves the first half free, twice that on two data drives.
TEST_F(FreeSpaceInfoCpTest, ParityCountsTheDataDrivesOnly) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.arrays[1].blocks = 4096;
        c.virtualDrives[1].offset = 2048;
        c.virtualDrives[1].blocks = 4096;
    });
    auto r = run({"-CfgFreeSpaceinfo", "-a0"});
    EXPECT_EQ(r.out, clearLine() +
                         "Number of DISK GROUPS: 2\n\n"
                         "DISK GROUP: 0 Number of Spans: 1\n\n" +
                         kFsFullSpan +
                         "DISK GROUP: 1 Number of Spans: 1\n\n"
                         "SPAN: 0 Number of Free Space Slots: 1\n"
                         "Slot: 0 Free space: 0x1000 blocks(2.0 MB)\n"
                         "SPAN: 0 Total Number of Free Space : 0x1000 blocks(2.0 MB)\n\n" +
                         exitLine(0));
}

}  // namespace
