// Reconstruction of a virtual drive (-LDRecon) in-process on the simulated
// `default` host (target 1 a RAID 5 of the 2 TB disks in slots 2 to 4; slots
// 5 and 6 unconfigured): what each run prints, what the controller holds
// while the reconstruction runs on the simulated clock and after it ends, and
// the refusals before anything is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr int64_t kReconClockMs = vxtest::kPinnedClockMs;
constexpr uint32_t kReconExitFailed = 1;  // what a failure (0xFFFFFFFF) exits with
constexpr uint64_t k2TbDisk = 3907029168ull;
constexpr uint64_t k2TbCoercedBlocks = 3906994176ull;

class LdReconstructRun : public vxtest::InProcessToolRunTest {
protected:
    // `default` on a pinned clock, with slot 5 a 2 TB disk like the members.
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        installPinnedDefault([&](sim::ControllerModel& c) {
            c.drives.at(5).media = static_cast<uint8_t>(sim::DriveMedia::Hdd);
            c.drives.at(5).blocks = k2TbDisk;
            if (change) change(c);
        });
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
};

// A drive added to the RAID 5, which becomes a RAID 6: the progress moves
// with the clock, and at the end the controller holds the new level, the
// four members and the size of two data drives.
TEST_F(LdReconstructRun, AddDriveRunsToTheEndOnTheClock) {
    startDefault();
    expectRun({"-LDRecon", "-Start", "-r6", "-Add", "-PhysDrv", "[252:5]", "-L1", "-a0"},
              "Start Reconstruction of Virtual Drive Success.\n", 0);
    EXPECT_TRUE(vd1().reconRunning);
    ASSERT_EQ(sent(kDcmdLdReconstruct).size(), 1u);
    sim::SimClock::instance().advanceMs(600'000);
    expectRun({"-LDRecon", "-ShowProg", "-L1", "-a0"},
              "Reconstruction on VD #1 (target id #1) Completed 16% in 10 Minutes.\n", 0);
    EXPECT_EQ(model().arrays.at(1).drives, (std::vector<uint32_t>{2, 3, 4})) << "not before the end";

    sim::SimClock::instance().advanceMs(3'000'000);
    expectRun({"-LDRecon", "-ShowProg", "-L1", "-a0"}, "Reconstruction on VD #1 is not in Progress.\n", 0);
    EXPECT_FALSE(vd1().reconRunning);
    EXPECT_EQ(vd1().level, static_cast<uint8_t>(sim::RaidLevel::Raid6));
    EXPECT_EQ(model().arrays.at(1).drives, (std::vector<uint32_t>{2, 3, 4, 5}));
    EXPECT_EQ(vd1().blocks, 2 * k2TbCoercedBlocks);
    EXPECT_EQ(model().drives.at(5).state, static_cast<uint8_t>(sim::DriveState::Online));
}

// A level change alone sends no drives: the RAID 5 becomes a RAID 0 of the
// same three disks, three disks of data.
TEST_F(LdReconstructRun, LevelChangeWithoutDrives) {
    startDefault();
    auto r = run({"-LDRecon", "-Start", "-r0", "-L1", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Start Reconstruction of Virtual Drive Success.\n" + exitLine(0));
    ASSERT_EQ(sent(kDcmdLdReconstruct).size(), 1u);
    sim::SimClock::instance().advanceMs(3'600'000);
    run({"-LDRecon", "-ShowProg", "-L1", "-a0"});
    EXPECT_EQ(vd1().level, static_cast<uint8_t>(sim::RaidLevel::Raid0));
    EXPECT_EQ(vd1().blocks, 3 * k2TbCoercedBlocks);
    EXPECT_EQ(model().arrays.at(1).drives, (std::vector<uint32_t>{2, 3, 4}));
}

// A spun-down drive is spun up before the request, and said so.
TEST_F(LdReconstructRun, SpunDownDriveIsSpunUpFirst) {
    startDefault([](sim::ControllerModel& c) { c.drives.at(5).spunDown = true; });
    expectRun({"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", "[252:5]", "-L1", "-a0"},
              "\nSpin up of 1 drives is successful\n"
              "Start Reconstruction of Virtual Drive Success.\n",
              0);
    EXPECT_FALSE(model().drives.at(5).spunDown);
    EXPECT_TRUE(vd1().reconRunning);
}

// Refusals before the request: nothing is spun up and nothing reconstructed.
TEST_F(LdReconstructRun, RefusedBeforeTheRequest) {
    std::string many = "[";
    for (int slot = 0; slot < 33; ++slot) many += (slot != 0 ? ",252:" : "252:") + std::to_string(slot % 8);
    many += "]";
    const struct {
        const char* what;
        std::function<void(sim::ControllerModel&)> change;
        std::vector<std::string> words;
        std::string printed;
    } cases[] = {
        {"sector size",
         [](sim::ControllerModel& c) { c.drives.at(5).blockSize = 4096; },
         {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", "[252:5]", "-L1", "-a0"},
         "Reconstruction operation failed due to sector size mismatch."},
        {"secured drive",
         [](sim::ControllerModel& c) { c.drives.at(5).secured = true; },
         {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", "[252:5]", "-L1", "-a0"},
         "\nAtleast one drive in the disk group selected is secured by FDE.\nAny data on the drives will be "
         "permanently lost. use -force option if you are sure to perform this operation\n"},
        {"no drive there",
         nullptr,
         {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", "[252:5,252:9]", "-L1", "-a0"},
         "Adapter #0: Failed to Perform LD reconstruction Operation.\n"},
        {"no such virtual drive",
         nullptr,
         {"-LDRecon", "-Start", "-r5", "-L4", "-a0"},
         "Adapter 0: Virtual Drive 4 Does not Exist.\n"},
        {"more drives than the request holds",
         [](sim::ControllerModel& c) { c.drives.at(5).spunDown = true; },
         {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", many, "-L1", "-a0"},
         "Failed to Start Reconstruction of Virtual Drive.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDefault(c.change);
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(kReconExitFailed));
        EXPECT_EQ(r.exitCode, kReconExitFailed);
        EXPECT_TRUE(sent(kDcmdLdReconstruct).empty());
        EXPECT_TRUE(sent(kDcmdPdSpinUp).empty());
        EXPECT_FALSE(vd1().reconRunning);
    }
}

// -force takes the secured drive; the firmware's refusal of a request is
// its status after the failure line.
TEST_F(LdReconstructRun, ForcedSecuredDriveAndFirmwareRefusal) {
    startDefault([](sim::ControllerModel& c) { c.drives.at(5).secured = true; });
    expectRun({"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv", "[252:5]", "-L1", "-Force", "-a0"},
              "Start Reconstruction of Virtual Drive Success.\n", 0);
    startDefault();
    failOnce(kDcmdLdReconstruct, 0x32);
    auto r = run({"-LDRecon", "-Start", "-r5", "-Rmv", "-PhysDrv", "[252:4]", "-L1", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "Failed to Start Reconstruction of Virtual Drive.\n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.exitCode, 0x32u);
    EXPECT_FALSE(vd1().reconRunning);
}

// -Suspend and -Resume are words the command does not act on: the parser
// says so, and the run does not end as a success.
TEST_F(LdReconstructRun, SuspendAndResumeDoNothing) {
    startDefault([](sim::ControllerModel& c) { c.virtualDrives.at(1).reconRunning = true; });
    for (const char* word : {"-Suspend", "-Resume"}) {
        SCOPED_TRACE(word);
        auto r = run({"-LDRecon", word, "-L1", "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Unexpected parameter " + std::string(word + 1) +
                             " given in the command line.\n" + exitLine(kReconExitFailed));
        EXPECT_EQ(r.exitCode, kReconExitFailed);
        EXPECT_TRUE(sent(kDcmdLdPauseReconstruction).empty());
    }
}

std::string reconShades(size_t n, bool dark) { return std::string(n, dark ? '\xB2' : '\xB0'); }

std::string reconScreen(const std::string& bar, int seconds) {
    char time[16];
    std::snprintf(time, sizeof time, "00:00:%.2d", seconds);
    return "\n Progress of Virtual Drives...\n\n\r"
           "  Virtual Drive #              Percent Complete                       Time Elps\n\r"
           "          1         " +
           bar + " " + time + "\n\r" + "\n\r    Press <ESC> key to quit...\n\r";
}

// The live display of a reconstruction that ends while it watches: the time
// counts every second, the firmware is read on passes 0, 15 and 30, and the
// reading after the end shows 100 % with the time the firmware gives.
TEST_F(LdReconstructRun, DisplayRunsToTheEnd) {
    startDefault([](sim::ControllerModel& c) {
        c.operationSeconds = 20;
        c.virtualDrives.at(1).reconRunning = true;
    });
    testing::internal::CaptureStdout();
    auto r = run({"-LDRecon", "-ProgDsply", "-L1", "-a0"});
    testing::internal::GetCapturedStdout();
    std::string expected = clearLine() + "  Reconstruction";
    const std::string none = reconShades(23, false) + "00 %" + reconShades(23, false);
    const std::string most = reconShades(23, true) + "74 %" + reconShades(10, true) + reconShades(13, false);
    for (int pass = 0; pass < 15; ++pass) expected += reconScreen(none, pass);
    for (int pass = 15; pass < 30; ++pass) expected += reconScreen(most, pass);
    expected += reconScreen(reconShades(22, true) + "100 %" + reconShades(23, true), 0);
    EXPECT_EQ(r.out, expected + exitLine(0));
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_FALSE(vd1().reconRunning);
}

// Nothing to watch: the line, a key, and no screen.
TEST_F(LdReconstructRun, DisplayWithoutReconstructionWaitsForAKey) {
    startDefault();
    sim::SimConsole::instance().feedKeys("k");
    expectRun({"-LDRecon", "-ProgDsply", "-L1", "-a0"},
              "Reconstruction on VD #1 is not in Progress.\n  Press a key to continue...\n", 0);
    EXPECT_EQ(sim::SimConsole::instance().clearCount(), 0u);
}

}  // namespace
