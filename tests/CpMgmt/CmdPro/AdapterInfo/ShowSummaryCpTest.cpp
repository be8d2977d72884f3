// The summary report as whole runs of the tool on the simulated host: the
// console and file forms on the `default` controller (one enclosure 252 of
// eight drives, device id = slot, behind connector "Port 0 - 3"; a RAID 1
// "system" and a RAID 5 "data"; a battery), the health word, the battery
// and virtual-drive lines, the report file and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cli/ParserFactory.h"
#include "CpMgmt/CmdPro/InProcessToolRun.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterInfo/ShowSummaryParser.h"
#include "sim/model/SimModel.h"
#include "sim/os/SimSystem.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using Fixture = std::function<void(sim::ControllerModel&)>;

// Both forms of the report share this line unchanged, whereas the version lines after it differ
// between console and file.
const std::string kOsLine = "\tOperating system:  Microsoft Windows Ver: 6.0 Rev 1 Bld 7601 Service Pack 1\n";

// One drive of the default preset as a report block shows it.
struct Drive {
    unsigned slot;
    const char* product;  // the inquiry product, 16 characters
    const char* state;
    const char* type;  // interface and media
    const char* capacity;
};
// The order is the slot order in which the report lists the drives. The sizes fit the virtual
// drives below: the mirror shows the 1.819 TB of one drive, and RAID 5 over three drives shows two
// of them, 3.638 TB.
const Drive kDrives[] = {
    {0, "SAS HDD 2T      ", "Online", "SAS,Hard Disk Device", "1.819 TB"},
    {1, "SAS HDD 2T      ", "Online", "SAS,Hard Disk Device", "1.819 TB"},
    {2, "SATA HDD 2T     ", "Online", "SATA,Hard Disk Device", "1.819 TB"},
    {3, "SATA HDD 2T     ", "Online", "SATA,Hard Disk Device", "1.819 TB"},
    {4, "SATA HDD 2T     ", "Online", "SATA,Hard Disk Device", "1.819 TB"},
    {5, "SAS SSD 480G    ", "Unconfigured Good", "SAS,Solid State Device", "447.125 GB"},
    {6, "SATA SSD 480G   ", "Unconfigured Good", "SATA,Solid State Device", "447.125 GB"},
    {7, "SAS HDD 2T      ", "Global HotSpare", "SAS,Hard Disk Device", "1.819 TB"},
};

// The console block has a blank after the enclosure position and another after the slot number.
// The rest of the block is the same as in the file.
std::string consoleDrive(const Drive& d) {
    return "                Connector          : Port 0 - 3<Unknown><Encl Pos 1 >: Slot " +
           std::to_string(d.slot) +
           " \n"
           "                Vendor Id          : VXSIM   \n"
           "                Product Id         : " +
           d.product +
           "\n"
           "                State              : " +
           d.state +
           "\n"
           "                Disk Type          : " +
           d.type +
           "\n"
           "                Capacity           : " +
           d.capacity +
           "\n"
           "                Power State        : Active\n"
           "\n";
}

// Kept as a function of its own and not derived from consoleDrive, so that the two blanks missing
// from the file's connector line are spelled out.
std::string fileDrive(const Drive& d) {
    return "                Connector          : Port 0 - 3<Unknown><Encl Pos 1>: Slot " +
           std::to_string(d.slot) +
           "\n"
           "                Vendor Id          : VXSIM   \n"
           "                Product Id         : " +
           d.product +
           "\n"
           "                State              : " +
           d.state +
           "\n"
           "                Disk Type          : " +
           d.type +
           "\n"
           "                Capacity           : " +
           d.capacity +
           "\n"
           "                Power State        : Active\n"
           "\n";
}

// Built once when the program starts, from kOsLine and kDrives, which must stay above it so that
// they are ready by then. On the console the controller's status word has no line end; the battery
// or enclosure heading after it brings one along.
const std::string kConsoleDefault = [] {
    std::string r = "System\n" + kOsLine +
                    "\tOperating Version:  Windows  Ver:  10.0\n"
                    "\tDriver version:     7.2.0.1\n"
                    "\tCLI Version: 8.07.12\n"
                    "\nHardware\n"
                    "        Controller\n"
                    "                 ProductName       : VX RAID 8i(Bus 3, Dev 0)\n"
                    "                 SAS Address       : 500605b000000000\n"
                    "                 FW Package Version: 24.21.0-0012\n"
                    "                 Status            : Optimal"
                    "\n        BBU\n"
                    "                 BBU Type          : BBU\n"
                    "\n                 Status            : Healthy"
                    "\n        Enclosure\n"
                    "                 Product Id        : Backplane 8     \n"
                    "                 Type              : SES\n"
                    "                 Status            : OK\n"
                    "\n"
                    "        PD \n";
    for (const Drive& d : kDrives) r += consoleDrive(d);
    r += "Storage\n\n       Virtual Drives\n"
         "                Virtual drive      : Target Id 0 ,VD name system\n"
         "                Size               : 1.819 TB\n"
         "                State              : Optimal\n"
         "                RAID Level         : 1 \n"
         "\n"
         "                Virtual drive      : Target Id 1 ,VD name data\n"
         "                Size               : 3.638 TB\n"
         "                State              : Optimal\n"
         "                RAID Level         : 5 \n"
         "\n";
    return r;
}();

// In the file the status lines end themselves, so the battery heading follows without a leading
// line break. The version lines also have other labels and blanks than on the console, and the
// virtual-drive lines have no blank before the comma or after the level.
const std::string kFileDefault = [] {
    std::string r = "System\n" + kOsLine +
                    "\tOperating Version:   Windows \tVer:   10.0 \n"
                    "\tDriver Version:   7.2.0.1 \n"
                    "\tCLI Version: 8.07.12\n\n"
                    "Hardware\n"
                    "        Controller\n"
                    "                 ProductName       : VX RAID 8i(Bus 3, Dev 0)\n"
                    "                 SAS Address       : 500605b000000000\n"
                    "                 FW Package Version: 24.21.0-0012\n"
                    "                 Status            : Optimal\n"
                    "        BBU\n"
                    "                 BBU Type          : BBU\n"
                    "                 Status            : Healthy\n"
                    "\n        Enclosure\n"
                    "                 Product Id        : Backplane 8     \n"
                    "                 Type              : SES\n"
                    "                 Status            : OK\n\n"
                    "        PD \n";
    for (const Drive& d : kDrives) r += fileDrive(d);
    r += "Storage\n\n       Virtual Drives\n"
         "                Virtual drive      : Target Id 0,VD name system\n"
         "                Size               : 1.819 TB\n"
         "                State              : Optimal\n"
         "                RAID Level         : 1\n"
         "\n"
         "                Virtual drive      : Target Id 1,VD name data\n"
         "                Size               : 3.638 TB\n"
         "                State              : Optimal\n"
         "                RAID Level         : 5\n"
         "\n";
    return r;
}();

// In file mode the console keeps the line ends of the drive and storage
// headings and one for each virtual drive that is not an SSD cache volume.
const std::string kFileModeConsole = "\n\n\n\n";

class ShowSummaryTest : public vxtest::InProcessToolRunTest {
protected:
    // Installs the preset anew, with the fixture's changes if there are any, and runs the console
    // form. The changed host stays installed, so a test can follow up with a file run on the same
    // controller.
    vxtest::ToolRun summary(const Fixture& fixture = nullptr) {
        installPreset("default", fixture);
        return run({"-ShowSummary", "-a0"});
    }
    // The part of the report between two texts (the first included).
    static std::string between(const std::string& text, const std::string& from, const std::string& to) {
        // The end is looked for after the start text, so a word that occurs in both is not matched
        // twice. A missing end gives the rest of the text, and a missing start gives a marker that
        // fails the comparison and names what was not found.
        const size_t start = text.find(from);
        if (start == std::string::npos) return "(no " + from + ")";
        const size_t end = text.find(to, start + from.size());
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // The path lies in the directory the fixture keeps for the test.
    std::string file(const char* name) { return dir_.file(name); }
};

TEST_F(ShowSummaryTest, ConsoleAndFileFormsOfTheDefaultController) {
    vxtest::ToolRun console = summary();
    EXPECT_EQ(console.out, clearLine() + kConsoleDefault + exitLine(0));
    EXPECT_EQ(console.exitCode, 0u);

    const std::string path = file("summary.txt");
    // Runs on the preset that summary() installed just above. The console then shows four line
    // ends: one for each of the two headings and one for each of the two virtual drives.
    vxtest::ToolRun toFile = run({"-ShowSummary", "-f", path, "-a0"});
    EXPECT_EQ(toFile.out, clearLine() + kFileModeConsole + exitLine(0));
    EXPECT_EQ(toFile.exitCode, 0u);
    EXPECT_EQ(vxtest::readTextFile(path), kFileDefault);
}

TEST_F(ShowSummaryTest, HealthWord) {
    using sim::DriveState;
    const auto drive = [](unsigned slot, DriveState state) {
        // The inner function is kept in the table and called later, when the arguments of the
        // outer one are gone, so it has to capture slot and state by value.
        return [=](sim::ControllerModel& c) { c.drives.at(slot).state = static_cast<uint8_t>(state); };
    };
    struct Case {
        const char* name;
        Fixture fixture;
        bool optimal;
    };
    // A null fixture leaves the preset as it is. A missing battery counts as healthy, while one
    // status bit of a battery that is present is enough for Need Attention.
    const Case cases[] = {
        {"hot spare and unconfigured-good drives alone", nullptr, true},
        {"no battery", [](sim::ControllerModel& c) { c.batteries.clear(); }, true},
        {"an unconfigured-bad drive", drive(5, DriveState::UnconfiguredBad), false},
        {"an offline drive", drive(0, DriveState::Offline), false},
        {"a failed drive", drive(0, DriveState::Failed), false},
        {"a degraded virtual drive",
         [](sim::ControllerModel& c) {
             c.virtualDrives.at(1).state = static_cast<uint8_t>(sim::VdState::Degraded);
         },
         false},
        {"a faulty enclosure", [](sim::ControllerModel& c) { c.enclosures.at(0).faulty = true; }, false},
        {"a battery status bit", [](sim::ControllerModel& c) { c.batteries.at(0).status = 1u << 3; }, false},
        {"uncorrectable memory errors", [](sim::ControllerModel& c) { c.memoryUncorrectableErrors = 1; },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vxtest::ToolRun r = summary(k.fixture);
        const std::string word = k.optimal ? "Optimal" : "Need Attention";
        // The status word ends the controller's lines; the next heading follows.
        EXPECT_NE(r.out.find("FW Package Version: 24.21.0-0012\n                 Status            : " +
                             word + "\n        "),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(ShowSummaryTest, ABatteryNamedByTypeOrDeviceNameAndItsLowestStatusBit) {
    struct Case {
        const char* name;
        uint8_t type, detail;
        uint32_t status;
        std::string console, file;  // from the battery heading to the enclosure heading
    };
    // The console heading starts with a line break because the status word before it has none; in
    // the file that break is already written. The same holds for label, whose first character is
    // therefore dropped for the file.
    const std::string head = "\n        BBU\n                 BBU Type          : ";
    const std::string fileHead = "        BBU\n                 BBU Type          : ";
    const std::string label = "\n                 Status            : ";
    // With bits 6 and 12 both set, bit 6 is the lowest and names the state, Learn Cycle Active;
    // bit 12 alone gives Periodic Learn Required. Bit 13 has no text: the console prints the label
    // with nothing behind it, and the file leaves the line out.
    const Case cases[] = {
        {"a named type", 1, 0, 0, head + "Ravel\n" + label + "Healthy",
         fileHead + "Ravel\n" + label.substr(1) + "Healthy\n"},
        {"type 5 without a variant", 5, 0, (1u << 12) | (1u << 6),
         head + "Ravel08\n" + label + "Learn Cycle Active",
         fileHead + "Ravel08\n" + label.substr(1) + "Learn Cycle Active\n"},
        {"type 5 variant by its device name", 5, 1, 1u << 0, head + "VXB-200\n" + label + "Pack Missing",
         fileHead + "VXB-200\n" + label.substr(1) + "Pack Missing\n"},
        // Only the file names a type above 5 without a variant.
        {"a type above 5", 6, 0, 1u << 12, head + "\n" + label + "Periodic Learn Required",
         fileHead + "VXB-200\n" + label.substr(1) + "Periodic Learn Required\n"},
        {"only status bits above 12", 2, 0, 1u << 13, head + "BBU\n" + label, fileHead + "BBU\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Capturing by reference is fine here, since the fixture is used up within the same pass
        // of the loop.
        const Fixture battery = [&](sim::ControllerModel& c) {
            c.batteries.at(0).type = k.type;
            c.batteries.at(0).typeDetail = k.detail;
            c.batteries.at(0).status = k.status;
        };
        EXPECT_EQ(between(summary(battery).out, head, "\n        Enclosure"), k.console);
        const std::string path = file("battery.txt");
        // The preset with this battery is still installed from the console run above. The console
        // output of this run is not needed, as the file holds the report.
        run({"-ShowSummary", "-f", path, "-a0"});
        EXPECT_EQ(between(vxtest::readTextFile(path), fileHead, "\n        Enclosure"), k.file);
    }
}

TEST_F(ShowSummaryTest, WithoutBatteryDrivesOrVirtualDrivesTheHeadingsCloseUp) {
    // Spares, virtual drives and arrays go together with the drives, so that nothing in the model
    // refers to a drive that is gone.
    const Fixture bare = [](sim::ControllerModel& c) {
        c.batteries.clear();
        c.enclosures.clear();
        c.spares.clear();
        c.virtualDrives.clear();
        c.arrays.clear();
        c.drives.clear();
    };
    vxtest::ToolRun r = summary(bare);
    // The two line ends after the status word are those of the drive and storage headings. The
    // third one belongs to the exit line and ends the cut.
    EXPECT_EQ(between(r.out, "                 Status", "\nExit"),
              "                 Status            : Optimal\n\n");

    const std::string path = file("bare.txt");
    vxtest::ToolRun f = run({"-ShowSummary", "-f", path, "-a0"});
    // Without virtual drives only the line ends of the two headings are left, two in place of the
    // four in kFileModeConsole.
    EXPECT_EQ(f.out, clearLine() + "\n\n" + exitLine(0));
    const std::string text = vxtest::readTextFile(path);
    // The controller's lines end the file.
    EXPECT_EQ(text.substr(text.find("Hardware")),
              "Hardware\n        Controller\n"
              "                 ProductName       : VX RAID 8i(Bus 3, Dev 0)\n"
              "                 SAS Address       : 500605b000000000\n"
              "                 FW Package Version: 24.21.0-0012\n"
              "                 Status            : Optimal\n");
    // The report file has no trace of the two headings, although their line ends still go to the
    // console.
    EXPECT_EQ(text.find("PD"), std::string::npos);
    EXPECT_EQ(text.find("Storage"), std::string::npos);

    // With drives but no battery and no enclosure the drive heading follows
    // the status word on its line.
    vxtest::ToolRun drives = summary([](sim::ControllerModel& c) {
        c.batteries.clear();
        c.enclosures.clear();
        // The drives still name enclosure 252, which was just removed, so they are moved to direct
        // attachment.
        for (sim::DriveModel& d : c.drives) d.enclosure = 0xFFFF;
    });
    // The drive heading brings no line break of its own, unlike the battery and enclosure
    // headings. With both of those missing, nothing separates it from the status word.
    EXPECT_NE(drives.out.find("                 Status            : Optimal        PD \n"), std::string::npos)
        << drives.out;
}

TEST_F(ShowSummaryTest, VirtualDriveLevelsOperationsAndSnapshots) {
    installPreset("levels");
    const std::string console = run({"-ShowSummary", "-a0"}).out;
    const std::string path = file("levels.txt");
    run({"-ShowSummary", "-f", path, "-a0"});
    const std::string text = vxtest::readTextFile(path);
    // A RAID 10 is its primary level 1 spanned: 10, with a blank on the console.
    EXPECT_NE(console.find("                RAID Level         : 10 \n"), std::string::npos);
    // The file form ends right after the level, so these searches also check that the console's
    // trailing blank is absent.
    EXPECT_NE(text.find("                RAID Level         : 10\n"), std::string::npos);
    EXPECT_NE(console.find("                RAID Level         : Quickstack \n"), std::string::npos);
    EXPECT_NE(text.find("                RAID Level         : Quickstack\n"), std::string::npos);
    EXPECT_NE(console.find("                State              : Degraded\n"), std::string::npos);

    // The snapshot line appears only when the controller supports snapshots, which the default
    // does not. Drive 0 then shows Enabled and drive 1, whose flag is not set, Disabled.
    installPreset("default", [](sim::ControllerModel& c) {
        c.snapshotSupported = true;
        c.virtualDrives.at(0).snapshots = true;
        c.virtualDrives.at(1).ccRunning = true;
        c.virtualDrives.at(1).reconRunning = true;
    });
    const std::string busy = run({"-ShowSummary", "-a0"}).out;
    // Drive 1 is the last one, so the cut ends at the blank line before the exit text. The console
    // prints the two running operations directly after each other on one line.
    EXPECT_EQ(between(busy, "                Virtual drive      : Target Id 1", "\n\nExit"),
              "                Virtual drive      : Target Id 1 ,VD name data\n"
              "                Size               : 3.638 TB\n"
              "                State              : Optimal\n"
              "                Operation In Progress : Consistency CheckReconstruction\n"
              "                RAID Level         : 5 \n"
              "                Snapshot State     : Disabled\n");
    EXPECT_NE(busy.find("RAID Level         : 1 \n                Snapshot State     : Enabled\n"),
              std::string::npos);
    run({"-ShowSummary", "-f", path, "-a0"});
    // In the file each operation has a line end of its own, so the second one starts a new line
    // without indentation.
    EXPECT_NE(vxtest::readTextFile(path).find("                Operation In Progress : Consistency Check\n"
                                              "Reconstruction\n"
                                              "                RAID Level         : 5\n"),
              std::string::npos);
}

TEST_F(ShowSummaryTest, DriveOperationsAndStates) {
    // The two changes go to different drives: drive 5 gains an operation line after its power
    // state, and drive 6 shows Foreign in place of Unconfigured Good and Spun down in place of
    // Active.
    installPreset("default", [](sim::ControllerModel& c) {
        c.drives.at(5).operation = static_cast<uint8_t>(sim::DriveOp::Clear);
        c.drives.at(6).foreign = true;
        c.drives.at(6).spunDown = true;
    });
    const std::string console = run({"-ShowSummary", "-a0"}).out;
    EXPECT_NE(console.find("Power State        : Active\n                Operation In Progress : Clear\n\n"),
              std::string::npos);
    EXPECT_NE(console.find("State              : Foreign\n"), std::string::npos);
    EXPECT_NE(console.find("Power State        : Spun down\n"), std::string::npos);
}

TEST_F(ShowSummaryTest, EveryAdapterOfTheRunWritesIntoOneFile) {
    installPreset("two-controllers");
    const std::string path = file("all.txt");
    // The file exists before the run, so the test can tell that the first adapter replaces its
    // contents while the second one adds to them.
    vxtest::writeFile(path, "an older report\n");
    vxtest::ToolRun r = run({"-ShowSummary", "-f", path, "-aALL"});
    EXPECT_EQ(r.exitCode, 0u);
    const std::string text = vxtest::readTextFile(path);
    EXPECT_EQ(text.find("an older report"), std::string::npos);
    EXPECT_EQ(text.rfind("System\n", 0), 0u);
    // The first section starts at position 0, so searching from 1 finds the second. The search
    // after that makes sure there are exactly two.
    const size_t second = text.find("System\n", 1);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.find("System\n", second + 1), std::string::npos);
    EXPECT_NE(text.find("(Bus 4, Dev 0)"), std::string::npos);
    EXPECT_NE(text.find("(Bus 2, Dev 0)"), std::string::npos);

    // The next run begins the file again.
    run({"-ShowSummary", "-f", path, "-a0"});
    // A section starting anywhere but at position 0 would mean that the earlier report was kept.
    EXPECT_EQ(vxtest::readTextFile(path).find("System\n", 1), std::string::npos);
}

TEST_F(ShowSummaryTest, Failures) {
    struct Case {
        const char* name;
        uint32_t opcode;
        uint8_t status;
        std::string printed;  // after the System section
        uint32_t exitCode;
    };
    const std::string fwError = "\nFW error description: ";
    // The controller information is read once, by the command prelude, so
    // its failure ends the run before the report begins (as for every
    // command).
    const Case cases[] = {
        {"battery status", kDcmdBbuGetStatus, 0x03, "Failed to get BBU Information\n", 0x03},
        {"enclosure list", kDcmdEnclGetList, 0x03, "Failed to get Enclosure List...\n", 0x03},
        {"virtual-drive list", kDcmdLdGetList, 0x03, "", 0x03},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The faults below never run out, so the host has to start fresh for each case. A battery
        // fault left over would stop the enclosure case before it reached its own request.
        installPreset("default");
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = k.opcode;
        f.status = k.status;
        // The fault stays for the whole run, so asking again cannot succeed and hide the failure.
        f.remaining = sim::Fault::kAlways;
        f.controller = 0;
        host().addFault(f);
        const std::string path = file("failed.txt");
        vxtest::ToolRun r = run({"-ShowSummary", "-f", path, "-a0"});
        EXPECT_EQ(r.exitCode, k.exitCode);
        // Compares just as many characters as the case expects, so text after the message is left
        // open. For the virtual-drive list no message is expected, and the check covers the
        // cleared line alone.
        EXPECT_EQ(r.out.substr(0, clearLine().size() + k.printed.size()), clearLine() + k.printed);
        // What was written before the failure stays in the file.
        EXPECT_EQ(vxtest::readTextFile(path).rfind("System\n" + kOsLine, 0), 0u);
    }

    // A report that does not reach its file whole is a failure: the device
    // takes no byte, and its writes fail as the stream flushes or closes.
    installPreset("default");
    // On Linux this device accepts the open and refuses the data with a disk-full error. The
    // report therefore runs to its end with the usual line ends on the console, and the failure
    // turns up only when buffered text is written out.
    vxtest::ToolRun full = run({"-ShowSummary", "-f", "/dev/full", "-a0"});
    EXPECT_EQ(full.out, clearLine() + kFileModeConsole + "\n File write failed \n" + exitLine(1));
    EXPECT_EQ(full.exitCode, 1u);

    // A file that cannot be opened: nothing is asked of the controller.
    installPreset("default");
    // The parent directory does not exist, so opening fails at once. The absent battery request
    // shows that the report was not started.
    vxtest::ToolRun r = run({"-ShowSummary", "-f", file("no/such/dir/x.txt"), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Failed to open the file\n" + exitLine(1));
    EXPECT_TRUE(sent(kDcmdBbuGetStatus).empty());
}

// The record: -f directly after the command word sends the report to the file.
TEST(ShowSummaryParser, FileOptionAndAdapters) {
    using vxtest::num;
    using vxtest::word;
    struct Case {
        const char* name;
        vxtest::TokenList tokens;
        int records;  // -1: refused
        int writeToFile;
        const char* fileName;
    };
    // Two adapter numbers give two records, while the option for all adapters gives a single one.
    // The command word without an adapter is refused with a null list, marked by -1.
    Case cases[] = {
        {"console, two adapters", {word(TOKEN_SHOWSUMMARY), word(TOKEN_ADAPTER), num(0), num(1)}, 2, 0, ""},
        {"file",
         {word(TOKEN_SHOWSUMMARY), word(TOKEN_FILE), word(TOKEN_ALPHANUM_CONSTANT, "s.txt"),
          word(TOKEN_ALL_ADAPTER)},
         1,
         1,
         "s.txt"},
        {"the command word alone", {word(TOKEN_SHOWSUMMARY)}, -1, 0, ""},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<Parser> parser(createParser<ShowSummaryParser>(TOKEN_SHOWSUMMARY));
        ArrayList<ParsedObject*>* records = parser->parse(k.tokens.get());
        if (k.records < 0) {
            EXPECT_EQ(records, nullptr);
            // A refused line leaves no list, so there is nothing to inspect or delete.
            continue;
        }
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->getCount(), k.records);
        // The fields are checked on a clone of the first record, which shows that copying keeps
        // the file option and the name. The clone is deleted by its own pointer, apart from the
        // records in the list.
        std::unique_ptr<ParsedObject> copy(records->get(0)->clone());
        auto* po = dynamic_cast<ShowSummaryPo*>(copy.get());
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->writeToFile, k.writeToFile);
        EXPECT_STREQ(po->getFileName().c_str(), k.fileName);
        // The caller owns both the records and the list. The records are deleted first, because
        // they can be reached only through the list.
        for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
        delete records;
    }
}

}  // namespace
