// Replacing a missing drive as real runs of the tool on the simulated
// `levels` controller: array 10 is the degraded RAID 1 "backup" of drives 29
// (enclosure 253, slot 5) and 30 (slot 6, pulled); drive 38 (253:14) is an
// unconfigured disk of the same size. Arrays 0 to 12; enclosures 252 and
// 253 hold drives 0-23 and 24-43, slot = device id less the first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "sim/model/SimModel.h"

namespace {

using sim::ControllerModel;
using sim::DriveState;
using vxtest::exitLine;
using vxtest::kClearLine;

using Tweak = std::function<void(ControllerModel&)>;
using Line = std::vector<std::string>;

constexpr size_t kBroken = 10;
constexpr uint16_t kKept = 29;
constexpr uint16_t kPulled = 30;
constexpr uint16_t kNewDrive = 38;

const std::string kParseFailed = "Failed to parse command. Use -h option for usage.\n";
const std::string kSectorSize =
    "Cannot perform replace operation with drives having different Sector size . \n";

// What follows the scanner's echo of the line (its stray commas included).
std::string afterEcho(const std::string& out) {
    const size_t clear = out.find('\r');
    return clear == std::string::npos ? out : out.substr(clear);
}

class ReplaceMissingRun : public vxtest::CommandRun {
protected:
    void start(const Tweak& tweak) {
        sim::HostState s = preset("levels");
        if (tweak) tweak(s.controllers.at(0));
        save(s);
    }
    ControllerModel controller() { return load().controllers.at(0); }
    static Line replace(const std::string& drives, const std::string& array, const std::string& row) {
        return {"-PdReplaceMissing", "-PhysDrv[" + drives + "]", "-Array" + array, "-row" + row, "-a0"};
    }
};

// The degraded RAID 1 gets its second drive back: the drive takes the row
// and rebuilds, and once the rebuild has run its time the virtual drive is
// whole again. The second drive of the list is not used.
TEST_F(ReplaceMissingRun, TheDegradedMirrorIsWholeAfterTheRebuild) {
    start(nullptr);
    auto r = tool(replace("253:14,253:15", "10", "1"));
    EXPECT_EQ(afterEcho(r.out),
              kClearLine + "Adapter: 0: Missing PD at Array 10, Row 1 is replaced.\n" + exitLine(0));
    EXPECT_EQ(r.status, 0);
    ControllerModel c = controller();
    EXPECT_EQ(c.arrays.at(kBroken).drives, (std::vector<uint32_t>{kKept, kNewDrive}));
    EXPECT_EQ(c.drives.at(kNewDrive).state, static_cast<uint8_t>(DriveState::Rebuild));
    EXPECT_EQ(c.drives.at(39).state, static_cast<uint8_t>(DriveState::UnconfiguredGood));

    auto again = tool(replace("253:15", "10", "1"));
    EXPECT_EQ(afterEcho(again.out),
              kClearLine + "Adapter: 0: Physical drive in array 10 at row 1 is not missing.\n" + exitLine(1));

    sim::HostState s = load();
    s.clockMs += 2 * 3600 * 1000;
    save(s);
    ASSERT_EQ(tool({"-PdGetMissing", "-a0"}).status, 0);
    c = controller();
    EXPECT_EQ(c.drives.at(kNewDrive).state, static_cast<uint8_t>(DriveState::Online));
    EXPECT_EQ(c.virtualDrives.at(8).name, "backup");
    EXPECT_EQ(c.virtualDrives.at(8).state, static_cast<uint8_t>(sim::VdState::Optimal));
}

// Refusals print their message, end with their code and change nothing.
TEST_F(ReplaceMissingRun, RefusalsChangeNothing) {
    const struct {
        const char* name;
        Tweak setup;
        Line line;
        std::string printed;
        int status;
    } cases[] = {
        {"no such array", nullptr, replace("253:14", "13", "1"), "Array number specified is out of range.\n",
         1},
        {"no such row", nullptr, replace("253:14", "10", "2"),
         "Adapter: 0: Row number specified is out of range.\n", 1},
        {"a row that has its drive", nullptr, replace("253:14", "10", "0"),
         "Adapter: 0: Physical drive in array 10 at row 0 is not missing.\n", 1},
        {"an empty slot", nullptr, replace("253:23", "10", "1"),
         "Adapter 0: Device at Enclosure - 253, Slot - 23 is not found.\n", 1},
        {"another block size", [](auto& c) { c.drives.at(kNewDrive).blockSize = 4096; },
         replace("253:14", "10", "1"), kSectorSize, 1},
        // Other arrays' drives do not count: only the target array's own.
        {"an array without any drive left", [](auto& c) { c.drives.at(kKept).pulled = true; },
         replace("253:14", "10", "1"), kSectorSize, 1},
        {"'?' with two enclosures", nullptr, replace("?:14", "10", "1"),
         "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n", 1},
        {"array 128", nullptr, replace("253:14", "128", "1"), kParseFailed, 1},
        {"array 300, whose low byte is 44", nullptr, replace("253:14", "300", "1"), kParseFailed, 1},
        {"row 32", nullptr, replace("253:14", "10", "32"), kParseFailed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.setup);
        const ControllerModel before = controller();
        auto r = tool(c.line);
        EXPECT_EQ(afterEcho(r.out), kClearLine + c.printed + exitLine(c.status));
        EXPECT_EQ(r.status, c.status);
        const ControllerModel after = controller();
        EXPECT_EQ(after.arrays.at(kBroken).drives, before.arrays.at(kBroken).drives);
        EXPECT_EQ(after.events.size(), before.events.size());
    }
}

// The block size to match is the target array's, taken from the first row
// that holds a drive: here the array and the new drive share 4096 bytes
// while every other drive has 512.
TEST_F(ReplaceMissingRun, TheTargetArraysOwnBlockSizeCounts) {
    start([](auto& c) {
        c.drives.at(kKept).blockSize = 4096;
        c.drives.at(kPulled).blockSize = 4096;
        c.drives.at(kNewDrive).blockSize = 4096;
    });
    auto r = tool(replace("253:14", "10", "1"));
    EXPECT_EQ(afterEcho(r.out),
              kClearLine + "Adapter: 0: Missing PD at Array 10, Row 1 is replaced.\n" + exitLine(0));
}

}  // namespace
