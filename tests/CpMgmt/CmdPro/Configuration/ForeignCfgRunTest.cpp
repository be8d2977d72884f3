// The foreign configurations as runs of the tool: scan, display, preview,
// import and clear on the `default` host with foreign drives added, what
// each run leaves on the controller, and the key for drives locked with a
// foreign key, which must not be found anywhere after the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimHash.h"

namespace {

const std::string kConflict =
    "Cannot import physical drive: Configuration conflict. \nThe drive's place may have been taken by another "
    "drive, it could be part of\nanother configuration, or the drive's configuration may be incompatible.\n"
    "Import or clear any other configurations that exist and then re-scan or\nreturn the drive to the "
    "original controller.\n";

class ForeignCfgRun : public vxtest::CommandRun {
protected:
    // `default` with three foreign configurations of one drive each: its
    // two unconfigured SSDs (configurations 1 and 2) and a new drive in slot
    // 8 (configuration 3).
    sim::HostState foreign(unsigned configs = 3) {
        sim::HostState s = preset("default");
        sim::ControllerModel& c = s.controllers.at(0);
        c.enclosures.at(0).slots = 12;
        sim::DriveModel d = sim::newEntity<sim::DriveModel>();
        d.id = 8;
        d.enclosure = 252;
        d.slot = 8;
        c.drives.push_back(d);
        const uint16_t ids[] = {5, 6, 8};
        for (unsigned i = 0; i < configs; ++i) {
            sim::DriveModel& f = drive(c, ids[i]);
            f.foreign = true;
            f.foreignConfig = static_cast<uint8_t>(i + 1);
        }
        return s;
    }
    static sim::DriveModel& drive(sim::ControllerModel& c, uint16_t id) {
        for (sim::DriveModel& d : c.drives)
            if (d.id == id) return d;
        throw std::runtime_error("no drive " + std::to_string(id));
    }
    // What a run prints after the tokenizer's line, and its exit code.
    std::string run(const std::vector<std::string>& args, int code) {
        auto r = tool(args);
        EXPECT_EQ(r.status, code) << r.out;
        const size_t at = r.out.find(vxtest::kClearLine);
        if (at == std::string::npos) return r.out;
        return r.out.substr(at + vxtest::kClearLine.size());
    }
    static unsigned foreignLeft(const sim::ControllerModel& c) {
        unsigned n = 0;
        for (const sim::DriveModel& d : c.drives) n += d.foreign ? 1 : 0;
        return n;
    }
};

TEST_F(ForeignCfgRun, ScanCountsWhatThereIs) {
    save(preset("default"));
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-a0"}, 0),
              "There is no foreign configuration on controller 0.\n" + vxtest::exitLine(0));
    save(foreign());
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-a0"}, 0),
              "There are 3 foreign configuration(s) on controller 0.\n" + vxtest::exitLine(0));
    // An index beyond the count is reported, and is no failure.
    EXPECT_EQ(run({"-CfgForeign", "-Import", "5", "-a0"}, 0),
              "Foreign configuration 5 does not exist on controller 0.\n" + vxtest::exitLine(0));
}

// Shown as stored, a configuration keeps the target id it had; previewed, it
// takes the first one free here (the controller has 0 and 1).
TEST_F(ForeignCfgRun, DisplayKeepsTheOldNumberingPreviewRenumbers) {
    save(foreign(2));
    const std::string shown = run({"-CfgForeign", "-Dsply", "1", "-a0"}, 0);
    EXPECT_EQ(
        shown.rfind("Foreign configuration 1 on controller 0:\nNumber of DISK GROUPS: 1\n\nDISK GROUP: 0\n"
                    "Number of Spans: 1\nSPAN: 0\nVirtual Drive Information:\n"
                    "Virtual Drive: 0 (Target Id: 1)\n",
                    0),
        0u)
        << shown;
    EXPECT_NE(shown.find("Physical Disk Information:\nPhysical Disk: 0\n"), std::string::npos);
    const std::string previewed = run({"-CfgForeign", "-Preview", "1", "-a0"}, 0);
    EXPECT_EQ(
        previewed.rfind("Foreign configuration 1 on controller 0(after import):\nNumber of DISK GROUPS: 1\n"
                        "\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\nVirtual Drive Information:\n"
                        "Virtual Drive: 0 (Target Id: 2)\n",
                        0),
        0u)
        << previewed;
}

// All at once, the preview warns of what keeps the configurations from
// being imported (more virtual drives than the controller allows, a drive
// whose data is outdated: sequence number 0), and ends with the foreign
// drives no configuration holds.
TEST_F(ForeignCfgRun, PreviewOfAllWarnsAndNamesTheDrivesOutsideEveryConfiguration) {
    sim::HostState s = foreign(2);
    sim::ControllerModel& c = s.controllers.at(0);
    drive(c, 8).foreign = true;  // foreign, in no configuration
    drive(c, 5).sequence = 0;
    c.maxVirtualDrives = 1;
    save(s);
    const std::string out = run({"-CfgForeign", "-Preview", "-a0"}, 0);
    EXPECT_EQ(out.rfind("Foreign configuration on controller 0(After import):\nVirtual disks could not be "
                        "imported: Exceeded number of virtual disks allowed. \nRemove some of the existing "
                        "virtual disks and re-scan.\nNumber of DISK GROUPS: 2\n",
                        0),
              0u)
        << out;
    const std::string outdated =
        "Virtual disks could not be imported: Outdated drive data. \nInsert the missing drive(s) and re-scan.\n";
    const size_t first = out.find(outdated);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(outdated, first + 1), std::string::npos);
    EXPECT_LT(first, out.find("Virtual Drive: 0 (Target Id: 3)\n"));  // the first configuration's drive
    // Shown as stored, nothing is checked.
    const std::string shown = run({"-CfgForeign", "-Dsply", "-a0"}, 0);
    EXPECT_EQ(shown.find("could not be imported"), std::string::npos);
    EXPECT_NE(out.find("Virtual Drive: 0 (Target Id: 2)\n"), std::string::npos);
    EXPECT_NE(out.find("Virtual Drive: 0 (Target Id: 3)\n"), std::string::npos);
    const std::string tail = "EnclId - 252 SlotId - 8 \n" + kConflict + vxtest::exitLine(0);
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(ForeignCfgRun, ImportOneOrAllRenumbersIntoTheControllersConfiguration) {
    save(foreign(2));
    EXPECT_EQ(run({"-CfgForeign", "-Import", "1", "-a0"}, 0),
              "Foreign configuration 1 is imported on controller 0.\n" + vxtest::exitLine(0));
    sim::ControllerModel c = load().controllers.at(0);
    ASSERT_EQ(c.virtualDrives.size(), 3u);
    EXPECT_EQ(c.virtualDrives.back().target, 2);
    EXPECT_EQ(c.arrays.back().drives, std::vector<uint32_t>{6});
    EXPECT_FALSE(drive(c, 6).foreign);
    EXPECT_TRUE(drive(c, 5).foreign);

    EXPECT_EQ(run({"-CfgForeign", "-Import", "-a0"}, 0),
              "Foreign configuration is imported on controller 0.\n" + vxtest::exitLine(0));
    c = load().controllers.at(0);
    ASSERT_EQ(c.virtualDrives.size(), 4u);
    EXPECT_EQ(c.virtualDrives.back().target, 3);
    EXPECT_EQ(foreignLeft(c), 0u);
}

// Without the import of all at once, an import without an index reads the
// preview of all on every pass, is refused every time, and imports nothing.
TEST_F(ForeignCfgRun, ImportWithoutIndexNeedsTheImportOfAll) {
    sim::HostState s = foreign(2);
    s.controllers.at(0).importAllForeignSupported = false;
    save(s);
    EXPECT_EQ(run({"-CfgForeign", "-Import", "-a0"}, 1),
              "Failed to get Foreign configuration on controller 0.\n"
              "Failed to get Foreign configuration on controller 0.\n" +
                  vxtest::exitLine(1));
    EXPECT_EQ(foreignLeft(load().controllers.at(0)), 2u);
}

// A member the controller cannot read is a missing row: the preview warns
// (a RAID 1 of possibly outdated data, anything else of missing drives), and
// the firmware refuses the import, with the key hint before the failure.
TEST_F(ForeignCfgRun, AMissingMemberBlocksTheImport) {
    const std::string missing =
        "Virtual disks could not be imported: One or more drives are missing. \nInsert the missing drive(s) and "
        "re-scan.\n";
    const std::string outdated =
        "Import warning: Possible outdated drive data. \nInsert the missing drive(s) before importing the "
        "configuration.\nImporting the virtual disk without the missing drive may result in data loss.\n";
    const struct {
        sim::RaidLevel level;
        const std::string& warning;
    } cases[] = {{sim::RaidLevel::Raid0, missing}, {sim::RaidLevel::Raid1, outdated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        sim::HostState s = foreign(1);
        sim::ControllerModel& m = s.controllers.at(0);
        drive(m, 5).foreignLevel = static_cast<uint8_t>(c.level);
        sim::DriveModel& gone = drive(m, 8);
        gone.foreign = true;
        gone.foreignConfig = 1;
        gone.pulled = true;
        save(s);
        const std::string previewed = run({"-CfgForeign", "-Preview", "-a0"}, 0);
        EXPECT_NE(previewed.find(c.warning), std::string::npos) << previewed;
        EXPECT_EQ(previewed.find(&c.warning == &missing ? outdated : missing), std::string::npos);
        EXPECT_NE(previewed.find("Physical Disk: 1\nThis Physical Disk is Missing.\n"), std::string::npos);
        const std::string out = run({"-CfgForeign", "-Import", "0", "-a0"}, 0x3B);
        EXPECT_EQ(out.rfind(c.warning + "FW does not have Security key, create Security key first. \n"
                                        "Failed to import foreign configuration 0 on controller 0.\n",
                            0),
                  0u)
            << out;
        EXPECT_TRUE(drive(load().controllers.at(0), 5).foreign);
    }
}

// A virtual drive with protection information is imported all the same on a
// controller without it, after the warning.
TEST_F(ForeignCfgRun, ProtectionInformationOnAControllerWithoutIt) {
    sim::HostState s = foreign(1);
    drive(s.controllers.at(0), 5).foreignPi = 1;
    save(s);
    EXPECT_EQ(run({"-CfgForeign", "-Import", "0", "-a0"}, 0),
              "Controller is unable to import PI enable foreign configuration \n"
              "Foreign configuration 0 is imported on controller 0.\n" +
                  vxtest::exitLine(0));
    EXPECT_EQ(load().controllers.at(0).virtualDrives.back().piType, 1);
}

TEST_F(ForeignCfgRun, ClearAllRenumbersAndKeepsTheFirstFailure) {
    save(foreign());
    EXPECT_EQ(run({"-CfgForeign", "-Clear", "-a0"}, 0),
              "Foreign configuration 0 is cleared on controller 0.\n"
              "Foreign configuration 1 is cleared on controller 0.\n"
              "Foreign configuration 2 is cleared on controller 0.\n" +
                  vxtest::exitLine(0));
    EXPECT_EQ(foreignLeft(load().controllers.at(0)), 0u);

    // The second clear fails: the third clears what is then the second
    // configuration, and the run still ends with the failure.
    sim::HostState s = foreign();
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdCfgClearForeign;
    f.status = 0x04;
    f.controller = 0;
    f.nth = 2;
    f.remaining = 1;
    s.addFault(f);
    save(s);
    const std::string out = run({"-CfgForeign", "-Clear", "-a0"}, 0x04);
    EXPECT_EQ(out.rfind("Foreign configuration 0 is cleared on controller 0.\n"
                        "Failed to clear Foreign configuration 1 on controller 0.\n"
                        "Foreign configuration 2 is cleared on controller 0.\n",
                        0),
              0u)
        << out;
    sim::ControllerModel c = load().controllers.at(0);
    EXPECT_EQ(foreignLeft(c), 1u);
    EXPECT_TRUE(drive(c, 6).foreign);
}

TEST_F(ForeignCfgRun, KeyWordMustSuitTheControllerAndItsSecurity) {
    sim::HostState s = foreign(1);
    save(s);
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-Passphrase", "abc", "-a0"}, 1),
              "Invalid input\n" + vxtest::exitLine(1));
    s.controllers.at(0).oemId = 2;
    save(s);
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-SecurityKey", "abc", "-a0"}, 1),
              "Invalid input\n" + vxtest::exitLine(1));
    s.controllers.at(0).oemId = 0;
    s.controllers.at(0).securitySupported = false;
    save(s);
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-SecurityKey", "abc", "-a0"}, 1),
              "Encryption is disabled on adapter 0 \n" + vxtest::exitLine(1));
}

// A drive locked with a foreign key hides its configuration until the key
// comes as the escrow key; the key (up to 103 characters) is then found in
// no log, no trace and not in the host's state.
TEST_F(ForeignCfgRun, TheKeyOpensLockedDrivesAndLeavesNoTrace) {
    const std::string key = "Frgn#" + std::string(98, 'k');  // 103 characters
    sim::HostState s = foreign(1);
    sim::ControllerModel& c = s.controllers.at(0);
    c.keyAssigned = true;
    sim::DriveModel& d = drive(c, 5);
    d.secured = d.locked = d.foreignKey = true;
    d.foreignKeySalt = sim::SimHash::newSalt();
    d.foreignKeyHash = sim::SimHash::saltedHash(d.foreignKeySalt, key.data(), key.size());
    save(s);
    env_["VXSIM_TRACE"] = dir_.file("trace.txt");

    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-a0"}, 0),
              "There is no foreign configuration on controller 0.\n" + vxtest::exitLine(0));
    // A wrong key is taken as the escrow key but opens nothing.
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-SecurityKey", "Wrong#Key1", "-a0"}, 0),
              "There is no foreign configuration on controller 0.\n" + vxtest::exitLine(0));
    // One character more than the block holds is refused, not cut short.
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-SecurityKey", key + "x", "-a0"}, 1),
              "\nAdapter 0: Could not set escrow key.\n" + vxtest::exitLine(1));
    EXPECT_TRUE(drive(load().controllers.at(0), 5).locked);
    EXPECT_EQ(run({"-CfgForeign", "-Scan", "-SecurityKey", key, "-a0"}, 0),
              "There are 1 foreign configuration(s) on controller 0.\n" + vxtest::exitLine(0));
    EXPECT_FALSE(drive(load().controllers.at(0), 5).locked);

    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("Frgn#"), std::string::npos) << entry.path();
        EXPECT_EQ(text.find("Wrong#Key1"), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 3u);  // the state, the trace and the log
    EXPECT_GT(std::filesystem::file_size(dir_.file("trace.txt")), 0u);

    // Without a key of its own, the controller takes no escrow key.
    s.controllers.at(0).keyAssigned = false;
    save(s);
    const std::string refused = run({"-CfgForeign", "-Import", "-SecurityKey", key, "-a0"}, 0x03);
    EXPECT_EQ(refused.rfind("\nAdapter 0: Could not set escrow key.\n", 0), 0u) << refused;
}

}  // namespace
