// The version report, the PCI information and the drive counts as real runs
// of the tool on the simulated host, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "parsers/AdapterInfo/CliVersionParser.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "support/TestSupport.h"

namespace {

// What the tokenizer writes over the echoed line once the command checks out.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";

// The code prints in lower-case hex with at least two digits, so 3 gives "Exit Code: 0x03" between
// two newlines. The longest text, with eight digits, takes 24 bytes with its terminator and fits
// the buffer.
std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

// The simulator and the tool meet only through env_: both get the same VXSIM_STATE, so what
// vxsim() changes is what the next tool() run sees. usePreset() has to come first in a test, since
// it puts that path into env_.
class AdapterInfoRun : public vxtest::TempDirTest {
protected:
    // The path goes into env_ before init runs, because init is itself a vxsim() call that takes
    // env_. A second call in the same test uses the same path again, as the drive-count test does.
    void usePreset(const std::string& preset) {
        env_["VXSIM_STATE"] = dir_.file("host.state");
        vxsim({"init", preset});
    }
    // ASSERT_EQ needs a void function and returns from this helper only. After a failed setup
    // command the calling test is marked failed but runs on.
    void vxsim(const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

// The preset's own model, to count what the counts must find.
sim::ControllerModel presetController(const std::string& preset, size_t index) {
    // Built afresh from the preset and never read from the state file, so changes made through
    // vxsim() do not show here. An index beyond the preset's controllers makes at() throw.
    sim::HostState s;
    EXPECT_TRUE(sim::SimPresets::build(preset, s));
    return s.controllers.at(index);
}

// A pulled drive stays in the model's list, so the list's size alone would count too many.
size_t presentDrives(const sim::ControllerModel& c) {
    return static_cast<size_t>(
        std::count_if(c.drives.begin(), c.drives.end(), [](const sim::DriveModel& d) { return !d.pulled; }));
}

TEST_F(AdapterInfoRun, DriveCountsAreExitCodesOfEveryAdapter) {
    // Adapters are numbered in PCI order: the first controller of the model
    // is adapter 0 here. Neither has drives of its own; each gets some.
    usePreset("two-controllers");
    vxsim({"set", "controller", "0", "pci.bus=1"});
    vxsim({"set", "controller", "1", "pci.bus=2"});
    // The number before the slash is the controller: two drives go to controller 0 and three to
    // controller 1. The unequal counts would reveal swapped adapters.
    for (const char* drive : {"0/40", "0/41", "1/40", "1/41", "1/42"}) vxsim({"add", "drive", drive});
    // With none in the preset, the counts of 2 and 3 below come from the added drives alone.
    ASSERT_EQ(presentDrives(presetController("two-controllers", 0)), 0u);

    auto pds = tool({"-PDGetNum", "-aALL"});
    EXPECT_EQ(pds.out, kClearLine + " Number of Physical Drives on Adapter 0: 2\n" +
                           " Number of Physical Drives on Adapter 1: 3\n" + exitLine(3))
        << "a count does not stop the next adapter; the last one is the exit code";
    EXPECT_EQ(pds.status, 3);

    usePreset("default");
    const sim::ControllerModel c = presetController("default", 0);
    const size_t vds = c.virtualDrives.size();
    // A count of zero would look the same as the plain success code, so the preset must supply at
    // least one virtual drive.
    ASSERT_GT(vds, 0u);
    auto lds = tool({"-LDGetNum", "-a0"});
    EXPECT_EQ(lds.out, kClearLine + " Number of Virtual Drives Configured on Adapter 0: " +
                           std::to_string(vds) + "\n" + exitLine(static_cast<int>(vds)));
    EXPECT_EQ(lds.status, static_cast<int>(vds));

    // The loop walks the copy taken from the preset, which the removals do not touch. Drives are
    // removed by target number, not by their place in the list.
    for (const sim::VirtualDriveModel& v : c.virtualDrives) vxsim({"remove", "vd", std::to_string(v.target)});
    // The option is in lower case here, so this run also covers matching without regard to case.
    auto none = tool({"-ldgetnum", "-a0"});
    EXPECT_EQ(none.out, kClearLine + " Number of Virtual Drives Configured on Adapter 0: 0\n" + exitLine(0));
    EXPECT_EQ(none.status, 0);
}

TEST_F(AdapterInfoRun, PciInformationInLowerCaseHex) {
    usePreset("two-controllers");
    // Bus 26 sorts after bus 3, so model controller 0 becomes adapter 1 and its block comes
    // second. 26 also needs a hex letter: it prints as 1a.
    vxsim({"set", "controller", "0", "pci.bus=26", "pci.dev=3", "pci.func=0"});
    vxsim({"set", "controller", "1", "pci.bus=3", "pci.dev=0", "pci.func=7"});
    auto r = tool({"-AdpGetPciInfo", "-aALL"});
    const std::string dashes = "--------------------------------\n";
    // Adapters are numbered in PCI order.
    EXPECT_EQ(r.out, kClearLine + "PCI information for Controller 0\n" + dashes +
                         "Bus Number      : 3\nDevice Number   : 0\nFunction Number : 7\n\n" +
                         "PCI information for Controller 1\n" + dashes +
                         "Bus Number      : 1a\nDevice Number   : 3\nFunction Number : 0\n\n" + exitLine(0));
    EXPECT_EQ(r.status, 0);
}

TEST_F(AdapterInfoRun, ControllerAndDriverVersions) {
    usePreset("default");
    const std::string product(80, 'P');  // a name that fills its whole field
    vxsim({"set", "controller", "0", "product=" + product, "serial=SN-4411", "version.package=21.3.0-0042",
           "version.firmware=3.400.05-1234", "driver.name=vxdrv", "driver.version=9.8.7.6"});
    vxsim({"reboot"});  // the firmware versions change with the next boot

    auto ctrl = tool({"-Version", "-Ctrl", "-a0"});
    EXPECT_EQ(ctrl.out, kClearLine + "\t\tCTRL VERSION:\n\t\t================\n\n" +
                            "Product Name : " + product +
                            "\nSerial No : SN-4411\nFw Package Build : 21.3.0-0042\n"
                            "FW Version : 3.400.05-1234\n" +
                            exitLine(0));

    auto driver = tool({"-Version", "-Driver", "-a0"});
    EXPECT_EQ(driver.out, kClearLine + "\n\t\tDRIVER VERSION:\n\t\t================\n\n" +
                              "Driver Name : vxdrv\nDriver Version : 9.8.7.6\n" + exitLine(0));

    // Without a firmware image the version line is left empty.
    vxsim({"set", "controller", "0", "version.firmware="});
    vxsim({"reboot"});
    auto noApp = tool({"-Version", "-Ctrl", "-a0"});
    // The package line is followed directly by an empty line, which is what remains of the version
    // line; its label goes too.
    EXPECT_NE(noApp.out.find("Fw Package Build : 21.3.0-0042\n\n"), std::string::npos) << noApp.out;
    EXPECT_EQ(noApp.out.find("FW Version"), std::string::npos);
}

TEST_F(AdapterInfoRun, ProgramBannerWhateverTheEditionAndNoOptionFails) {
    usePreset("default");
    vxsim({"set", "controller", "0", "oem.id=8"});
    auto cli = tool({"-Version", "-Cli", "-a0"});
    EXPECT_EQ(cli.out, kClearLine +
                           "\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n" +
                           "    (c) Copyright 2013. All rights reserved.\n\n" + exitLine(0));

    // The empty entry stands for a command line with no option word at all, since it is not pushed
    // onto the arguments. Both runs print nothing but the cleared line and exit code 1.
    for (const char* option : {"", "-uEfi"}) {
        std::vector<std::string> args = {"-Version"};
        if (*option != '\0') args.push_back(option);
        args.push_back("-a0");
        auto r = tool(args);
        EXPECT_EQ(r.out, kClearLine + exitLine(1)) << option;
        EXPECT_EQ(r.status, 1) << option;
    }
}

TEST_F(AdapterInfoRun, DriveModelsAndRevisionsOfPresentDrives) {
    usePreset("default");
    sim::ControllerModel c = presetController("default", 0);
    // One drive is pulled below, so a second is needed for the list to have a row.
    ASSERT_GE(c.drives.size(), 2u);
    // One drive pulled: it stays an array member but is not listed.
    vxsim({"set", "drive", std::to_string(c.drives[0].id), "pulled=on"});
    auto r = tool({"-Version", "-Pd", "-a0"});
    const std::string header = "Location\tModel\t        Fw Version\n";
    // rfind with position 0 matches only at the very start, which makes this a prefix check.
    ASSERT_EQ(r.out.rfind(kClearLine + header, 0), 0u) << r.out;
    ASSERT_NE(r.out.find(exitLine(0)), std::string::npos);

    // Standard inquiry data from the product identification on: the model,
    // the revision and the vendor bytes after them, run together.
    auto padded = [](const std::string& text, size_t n) { return (text + std::string(n, ' ')).substr(0, n); };
    std::vector<std::string> want;
    // Index 0 is the pulled drive, so the expected rows start at 1.
    for (size_t i = 1; i < c.drives.size(); ++i) {
        const sim::DriveModel& d = c.drives[i];
        want.push_back(std::to_string(d.enclosure) + " " + std::to_string(d.slot) + " \t\t" +
                       padded(d.product, 16) + padded(d.revision, 4) + padded(d.serial, 20));
    }
    // The rows lie between the header and the exit line. The exit line brings its own leading
    // newline, so cutting it off by length leaves no blank row at the end.
    std::vector<std::string> got;
    std::istringstream lines(
        r.out.substr(kClearLine.size() + header.size(),
                     r.out.size() - kClearLine.size() - header.size() - exitLine(0).size()));
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Both sides are sorted, so the order in which the tool lists drives is not part of this
    // check.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

// Two option words on one line are refused by the grammar; the parser itself
// keeps the last one it met.
TEST(CliVersionParser, TheLastOptionWordWins) {
    ArrayList<Token*> tokens(4);
    // Ctrl comes before Driver, so a parser that kept the first word would report Ctrl below.
    for (uint16_t code : {TOKEN_CLIVERSION, TOKEN_CTRL, TOKEN_DRIVER, TOKEN_ADAPTER})
        tokens.add(new Token(code, nullptr));
    tokens.add(new Token(TOKEN_NUMBER, new TokenValueInt(0)));
    Parser* parser = createParser<CliVersionParser>(TOKEN_CLIVERSION);
    ArrayList<ParsedObject*>* records = parser->parse(&tokens);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->getCount(), 1);
    auto* record = dynamic_cast<CliVersionPo*>(records->get(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getVersionOption(), CliVersionParser::Driver);
    EXPECT_EQ(record->getAdapterNumber(), 0);

    ParsedObject* copy = record->clone();
    EXPECT_EQ(dynamic_cast<CliVersionPo*>(copy)->getVersionOption(), CliVersionParser::Driver);
    delete copy;
    // The records and tokens are deleted one by one here before their lists go. The clone is not
    // in the records list and needs its own delete.
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    delete parser;
    for (uint8_t i = 0; i < tokens.getCount(); ++i) delete tokens.get(i);
}

}  // namespace
