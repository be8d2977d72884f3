// -CfgEachDskRaid0 on the simulated `default` controller: its two virtual
// drives stay, and the drives in slots 5 and 6 (an SSD each) and 7 (the
// spare, freed here) of enclosure 252 are what the command can configure.
// Each run is the whole tool in this process.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using ControllerChange = std::function<void(sim::ControllerModel&)>;

// Slots 5, 6 and 7 unconfigured-good hard disks.
void threeFreeDisks(sim::ControllerModel& c) {
    c.spares.clear();
    for (uint16_t id : {5, 6, 7}) {
        c.drives.at(id).state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
        c.drives.at(id).media = static_cast<uint8_t>(sim::DriveMedia::Hdd);
    }
}

std::string configuredLine(int slot) {
    return "Configured physical device at Encl-252:Slot-" + std::to_string(slot) + ".\n";
}
std::string eachSummary(int count) {
    return "\n" + std::to_string(count) + " physical devices are Configured on adapter 0.\n";
}

class CfgEachDiskCpTest : public vxtest::InProcessToolRunTest {
protected:
    void freeDisks(const ControllerChange& more = nullptr) {
        installPreset("default", [&](sim::ControllerModel& c) {
            threeFreeDisks(c);
            if (more) more(c);
        });
    }
    vxtest::ToolRun each(const std::vector<std::string>& options = {}) {
        std::vector<std::string> words{"-CfgEachDskRaid0"};
        words.insert(words.end(), options.begin(), options.end());
        words.push_back("-a0");
        return run(words);
    }
    // The new virtual drive of one drive: RAID 0 on an array of just it.
    const sim::VirtualDriveModel* vdOn(uint16_t drive) {
        for (const sim::ArrayModel& a : model().arrays) {
            if (a.drives != std::vector<uint32_t>{drive}) continue;
            for (const sim::VirtualDriveModel& v : model().virtualDrives)
                if (v.spans == std::vector<uint32_t>{a.id}) return &v;
        }
        return nullptr;
    }
};

TEST_F(CfgEachDiskCpTest, EveryFreeDriveGetsAVirtualDriveOfItsOwn) {
    freeDisks();
    auto r = each({"WT"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Created VD 2\n" + configuredLine(5) +
                         "Adapter 0: Created VD 3\n" + configuredLine(6) + "Adapter 0: Created VD 4\n" +
                         configuredLine(7) + eachSummary(3) + exitLine(0));
    ASSERT_EQ(model().virtualDrives.size(), 5u);
    for (uint16_t drive : {5, 6, 7}) {
        SCOPED_TRACE(drive);
        const sim::VirtualDriveModel* vd = vdOn(drive);
        ASSERT_NE(vd, nullptr);
        EXPECT_EQ(vd->level, static_cast<uint8_t>(sim::RaidLevel::Raid0));
        EXPECT_EQ(vd->writePolicy, static_cast<uint8_t>(sim::WritePolicy::WriteThrough));
        EXPECT_GT(vd->blocks, 0u);
    }
}

// The association's failure is reported; the drive still counts as configured.
TEST_F(CfgEachDiskCpTest, CacheWithoutAnSsdCacheDrive) {
    freeDisks([](sim::ControllerModel& c) {
        c.maxSsdCacheGb = 512;
        c.ssdCacheAssociationSupported = true;
        c.drives.erase(c.drives.begin() + 6, c.drives.end());
    });
    auto r = each({"-Cache"});
    EXPECT_EQ(r.out, clearLine() +
                         "Adapter 0: Created VD 2\nFailed to associate the VD as there is no Quickstack\n" +
                         configuredLine(5) + eachSummary(1) + exitLine(0));
    EXPECT_NE(vdOn(5), nullptr);
}

// A drive refused on its own is passed over; after every drive configured
// the walk starts again from the first, so the refusal is printed again.
TEST_F(CfgEachDiskCpTest, ASolidStateDriveUnderMaximumPowerSaving) {
    freeDisks(
        [](sim::ControllerModel& c) { c.drives.at(5).media = static_cast<uint8_t>(sim::DriveMedia::Ssd); });
    const std::string refused = "Invalid power savings level input for physical device at Encl-252:Slot-5.\n";
    auto r = each({"-MaximumWithoutCaching"});
    EXPECT_EQ(r.out, clearLine() + refused + "Adapter 0: Created VD 2\n" + configuredLine(6) + refused +
                         "Adapter 0: Created VD 3\n" + configuredLine(7) + refused + eachSummary(2) +
                         exitLine(0));
    EXPECT_EQ(vdOn(5), nullptr);
    EXPECT_NE(vdOn(7), nullptr);
}

// Refusals of the whole command: nothing is made, no summary.
TEST_F(CfgEachDiskCpTest, Refusals) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        ControllerChange change;
        std::string printed;
        uint32_t exit;
    };
    const Case cases[] = {
        {"nothing to configure",
         {},
         [](sim::ControllerModel& c) { c.drives.erase(c.drives.begin() + 5, c.drives.end()); },
         "\nThere is no configurable physical drive available on adapter 0.\n",
         12},
        {"PI on an adapter without it", {"-enblPI"}, nullptr, "Adapter Doesn't support PI\n", 1},
        {"PI on a drive without it",
         {"-enblPI"},
         [](sim::ControllerModel& c) { c.piSupported = true; },
         "PD Doesn't support PI\n",
         1},
        {"Secure on a controller of another OEM", {"Secure"}, nullptr, "Invalid input\n", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        freeDisks(k.change);
        auto r = each(k.options);
        EXPECT_EQ(r.out, clearLine() + k.printed + exitLine(k.exit));
        EXPECT_EQ(model().virtualDrives.size(), 2u);
        EXPECT_TRUE(sent(kDcmdCfgAdd).empty());
    }
}

// How a walk ends decides the result: the last drive's failure, a check
// that fails, or the controller's limit of virtual drives.
TEST_F(CfgEachDiskCpTest, WhatEndsTheWalk) {
    struct Case {
        const char* name;
        ControllerChange change;
        std::string printed;
        uint32_t exit;
    };
    const std::string failedSeven = "Failed to configure physical device at Encl-252:Slot-7.\n";
    const Case cases[] = {
        {"the last drive fails", [](sim::ControllerModel& c) { c.drives.at(7).blockSize = 256; },
         "Adapter 0: Created VD 2\n" + configuredLine(5) + "Adapter 0: Created VD 3\n" + configuredLine(6) +
             failedSeven + eachSummary(2),
         38},
        {"the limit of virtual drives", [](sim::ControllerModel& c) { c.maxVirtualDrives = 3; },
         "Adapter 0: Created VD 2\n" + configuredLine(5) + eachSummary(1), 26},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        freeDisks(k.change);
        auto r = each();
        EXPECT_EQ(r.out, clearLine() + k.printed + exitLine(k.exit));
    }
}

// A drive whose state cannot be read is passed over, not asked for ever; a
// drive that failed before the one configured is met again on the next pass,
// and its failure is the result (the exit code is the low bits of the
// firmware status the unreadable drive left recorded).
TEST_F(CfgEachDiskCpTest, ADriveOfUnreadableStateIsPassedOver) {
    freeDisks([](sim::ControllerModel& c) { c.drives.at(5).blockSize = 256; });
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdPdGetInfo;
    f.status = 0x0C;
    f.remaining = sim::Fault::kAlways;
    f.mboxSet = 1;
    f.mbox = {6, 0, 0};
    host().addFault(f);
    auto r = each();
    const std::string failedFive = "Failed to configure physical device at Encl-252:Slot-5.\n";
    EXPECT_EQ(r.out,
              clearLine() + failedFive + "Adapter 0: Created VD 2\n" + configuredLine(7) + failedFive +
                  eachSummary(1) + "\nFW error description: " +
                  "\n The specified physical disk does not have the appropriate attributes to complete "
                  "the requested command.  \n" +
                  exitLine(0x0C));
    EXPECT_EQ(vdOn(6), nullptr);
}

// Drives 5 and 6 free, 7 left a hot spare that the walk passes over last:
// a creation that failed is the result, the first one met, and the spare
// at the end does not make the run a success.
TEST_F(CfgEachDiskCpTest, AFailedCreationIsTheResultThoughASpareComesLast) {
    struct Case {
        const char* name;
        bool firstAddRefused;  // drive 5's creation refused by the firmware
        uint32_t exit;
        const char* description;  // of the result, when a firmware status is recorded
    };
    const Case cases[] = {
        {"both fail on their block size", false, 38, ""},
        {"the firmware refuses the first, the second fails on its block size", true, 0x0C,
         "\nFW error description: "
         "\n The requested command cannot be completed, as the specified device does not exist.  \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        installPreset("default", [&](sim::ControllerModel& c) {
            for (uint16_t id : {5, 6}) {
                c.drives.at(id).state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
                c.drives.at(id).media = static_cast<uint8_t>(sim::DriveMedia::Hdd);
            }
            c.drives.at(6).blockSize = 256;
            if (!k.firstAddRefused) c.drives.at(5).blockSize = 256;
        });
        ASSERT_FALSE(model().spares.empty());
        if (k.firstAddRefused) {
            sim::Fault f;
            f.kind = sim::FaultKind::FirmwareStatus;
            f.opcode = kDcmdCfgAdd;
            f.status = 0x0C;
            f.remaining = 1;
            host().addFault(f);
        }
        auto r = each();
        EXPECT_NE(r.out.find("Failed to configure physical device at Encl-252:Slot-5.\n"), std::string::npos);
        EXPECT_NE(r.out.find("Failed to configure physical device at Encl-252:Slot-6.\n"), std::string::npos);
        const std::string end = eachSummary(0) + k.description + exitLine(k.exit);
        ASSERT_GE(r.out.size(), end.size());
        EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
        EXPECT_EQ(r.exitCode, k.exit);
        EXPECT_EQ(model().virtualDrives.size(), 2u);
    }
}

TEST_F(CfgEachDiskCpTest, ASpunDownDriveIsSpunUpFirst) {
    freeDisks([](sim::ControllerModel& c) {
        c.pdSpinUpSupported = true;
        c.drives.erase(c.drives.begin() + 6, c.drives.end());
        c.drives.at(5).spunDown = true;
    });
    auto r = each();
    EXPECT_EQ(r.out, clearLine() +
                         "\n Device at Enclosure - 252, Slot - 5 is being Spin Up for Configuration" +
                         "\n Device at Enclosure - 252, Slot - 5 Spun Up for Configuration Creation\n" +
                         "Adapter 0: Created VD 2\n" + configuredLine(5) + eachSummary(1) + exitLine(0));
    EXPECT_FALSE(model().drives.at(5).spunDown);
}

}  // namespace
