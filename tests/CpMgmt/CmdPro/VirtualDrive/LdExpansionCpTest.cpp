// The expansion report (-getLdExpansionInfo) and growth in place
// (-LdExpansion) in-process on the simulated `default` host, with the RAID 5
// (target 1, three 2 TB disks) at a quarter of a disk per member on an
// array of half a disk: free space behind it on the array, and more on the
// disks. Target 0, a RAID 1, fills its array.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/os/SimClock.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr int64_t kExpansionClockMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
constexpr uint32_t kExpansionExitFailed = 1;
constexpr uint64_t kDisk = 3906994176ull;  // what a virtual drive may use of a 2 TB disk

const std::string kPossible1 =
    "\nVirtual Disk: 1 (Target Id: 1)\nExpansion                                                     : Possible\n";
const std::string kNotPossible0 =
    "\nVirtual Disk: 0 (Target Id: 0)\nExpansion                                                     : Not "
    "Possible\n";

class LdExpansionRun : public vxtest::InProcessToolRunTest {
protected:
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        s.clockPinned = true;
        s.clockMs = kExpansionClockMs;
        sim::ControllerModel& c = s.controllers.at(0);
        c.arrays.at(1).blocks = kDisk / 2;
        c.virtualDrives.at(1).blocks = kDisk / 2;
        if (change) change(c);
        sim::SimHost::instance().install(s);
        sim::SimClock::instance().pin(kExpansionClockMs);
    }
    sim::VirtualDriveModel& vd1() { return model().virtualDrives.at(1); }
    void expectRun(std::vector<std::string> words, const std::string& printed, uint32_t exitCode) {
        std::string line;
        for (const std::string& w : words) line += w + " ";
        SCOPED_TRACE(line);
        auto r = run(std::move(words));
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(exitCode));
        EXPECT_EQ(r.exitCode, exitCode);
    }
    // Lets the expansion run to its end and the controller settle.
    void finish() {
        sim::SimClock::instance().advanceMs(3'600'000);
        run({"-LDRecon", "-ShowProg", "-L1", "-a0"});
    }
};

// The report: the RAID 1 has no free space; the RAID 5 could take half a
// disk's worth from its array (a quarter disk on each of two data drives),
// and three halves of a disk more if the array grew to its disks.
TEST_F(LdExpansionRun, ReportOfEachDrive) {
    startDefault();
    expectRun({"-getLdExpansionInfo", "-LALL", "-a0"},
              kNotPossible0 + kPossible1 +
                  "Size available to grow within Array                           : 931.5 GB\n"
                  "Size available to grow within Disks that belong to the Array  : 2.728 TB\n",
              0);
    EXPECT_TRUE(sent(kDcmdCfgSetArraySize).empty()) << "the report changes nothing";
    EXPECT_TRUE(sent(kDcmdLdReconstruct).empty());
}

TEST_F(LdExpansionRun, ReportEdges) {
    // An array at its disks' size grows 0 within them; a drive whose
    // expansion is not allowed shows only its block; one that does not exist
    // is a failure that the next drive does not clear.
    startDefault([](sim::ControllerModel& c) {
        c.arrays.at(1).blocks = 0;
        c.virtualDrives.at(0).allowedOps &= ~(1u << 4);
    });
    expectRun({"-getLdExpansionInfo", "-L7,0,1", "-a0"},
              "Adapter 0: Virtual Drive 7 Does not Exist.\n" + kNotPossible0 + kPossible1 +
                  "Size available to grow within Array                           : 2.728 TB\n"
                  "Size available to grow within Disks that belong to the Array  : 0 KB\n",
              kExpansionExitFailed);
    // Without the capability only that line, whatever the selection; the
    // report then ends as a success.
    startDefault([](sim::ControllerModel& c) { c.oceWithoutDrivesSupported = false; });
    expectRun({"-getLdExpansionInfo", "-L7", "-a0"},
              "Online Capacity Expansion without adding drives is not supported\n", 0);
    startDefault([](sim::ControllerModel& c) { c.virtualDrives.clear(); });
    expectRun({"-getLdExpansionInfo", "-LALL", "-a0"}, "Adapter 0: No Virtual Drive Configured.\n", 0);
}

// The array first grows to its disks (a whole disk per member), and the
// drive takes half of the three quarters free behind it on each member.
TEST_F(LdExpansionRun, GrowsTheArrayThenTheDrive) {
    startDefault();
    expectRun({"-LdExpansion", "-p50", "-L1", "-a0"}, "Expansion of Virtual Drive 1 on Adapter 0 Success.\n",
              0);
    EXPECT_EQ(model().arrays.at(1).blocks, kDisk);
    EXPECT_TRUE(vd1().reconRunning);
    EXPECT_EQ(vd1().blocks, kDisk / 2) << "not before the end";
    finish();
    EXPECT_FALSE(vd1().reconRunning);
    EXPECT_EQ(vd1().blocks, kDisk / 2 + 2 * (kDisk * 3 / 8));
    EXPECT_EQ(vd1().level, static_cast<uint8_t>(sim::RaidLevel::Raid5));
}

// -dontExpandArray keeps the array: all of its free quarter per member.
TEST_F(LdExpansionRun, KeepsTheArray) {
    startDefault();
    expectRun({"-LdExpansion", "-p100", "-dontExpandArray", "-L1", "-a0"},
              "Expansion of Virtual Drive 1 on Adapter 0 Success.\n", 0);
    EXPECT_TRUE(sent(kDcmdCfgSetArraySize).empty());
    finish();
    EXPECT_EQ(model().arrays.at(1).blocks, kDisk / 2);
    EXPECT_EQ(vd1().blocks, kDisk);
}

TEST_F(LdExpansionRun, RefusalsAndFailures) {
    const struct {
        const char* what;
        std::function<void(sim::ControllerModel&)> change;
        std::vector<std::string> words;
        std::string printed;
        uint32_t exitCode;
    } cases[] = {
        {"above 100 %",
         nullptr,
         {"-LdExpansion", "-p101", "-L1", "-a0"},
         "Invalid input, Percentage of expansion cannot be more than 100 \n",
         kExpansionExitFailed},
        {"more than a byte",
         nullptr,
         {"-LdExpansion", "-p356", "-L1", "-a0"},
         "Failed to parse command. Use -h option for usage.\n",
         kExpansionExitFailed},
        {"no capability",
         [](sim::ControllerModel& c) { c.oceWithoutDrivesSupported = false; },
         {"-LdExpansion", "-p10", "-LALL", "-a0"},
         "Online Capacity Expansion without adding drives is not supported\n",
         kExpansionExitFailed},
        {"not allowed",
         [](sim::ControllerModel& c) { c.virtualDrives.at(1).allowedOps &= ~(1u << 4); },
         {"-LdExpansion", "-p10", "-L1", "-a0"},
         "Expansion of Virtual Drive 1 on Adapter 0 is not Allowed.\n",
         0},
        {"no space",
         nullptr,
         {"-LdExpansion", "-p10", "-L0", "-a0"},
         "Expansion of Virtual Drive 0 on Adapter 0 is not possible due to space limitation.\n",
         0},
        {"missing, then grown",
         nullptr,
         {"-LdExpansion", "-p10", "-L7,1", "-a0"},
         "Adapter 0: Virtual Drive 7 Does not Exist.\nExpansion of Virtual Drive 1 on Adapter 0 Success.\n",
         kExpansionExitFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDefault(c.change);
        const bool grows = std::string(c.what) == "missing, then grown";
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(vd1().reconRunning, grows);
    }
    // The firmware's refusal is recorded and reported after the line.
    startDefault();
    failOnce(kDcmdLdReconstruct, 0x32);
    auto r = run({"-LdExpansion", "-p10", "-L1", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "Failed to Expand Virtual Drive 1 on adapter 0.\n", 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 0x32u);
}

}  // namespace
