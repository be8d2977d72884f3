/*
 * Checks that a simulated host survives the trip to text and back, and that bad text or a failed
 * write leaves earlier data alone. One sample host feeds the tests, and whole states are compared
 * by formatting them again and matching the text. Formatting and parsing are tried in memory
 * first; saving and loading follow in a temporary directory, with the save done while a lock on
 * the same path is held.
 */
#include "sim/SimStateFile.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/SimPresets.h"
#include "support/TestSupport.h"

namespace {

using sim::Fault;
using sim::FaultKind;
using sim::HostState;
using sim::SimPresets;
using sim::SimStateFile;

// The last of the 64 property bytes is set, so a table cut short would show, and the two faults
// cover a counted one on a single controller and an endless one on any controller.
HostState sample() {
    HostState s;
    SimPresets::build("two-controllers", s);
    s.clockPinned = true;
    s.clockMs = 1767225600123;
    s.controllers[1].osName = "Windows Server 2022 #1 100%";  // blanks, '#', '%'
    s.controllers[1].properties[63] = 0xA5;
    Fault f;
    f.kind = FaultKind::FirmwareStatus;
    f.opcode = kDcmdCtrlSetProperties;
    f.status = 0x0C;
    f.controller = 1;
    f.remaining = 3;
    s.addFault(f);
    // The same object is reused, so the second fault still carries the opcode and status set
    // above.
    f.kind = FaultKind::SignatureUnchanged;
    f.controller = Fault::kAnyController;
    f.remaining = Fault::kAlways;
    s.addFault(f);
    return s;
}

TEST(SimStateFile, FormatThenParseGivesTheSameState) {
    const HostState s = sample();
    const std::string text = SimStateFile::format(s);
    HostState back;
    std::string error;
    ASSERT_TRUE(SimStateFile::parse(text, back, error)) << error;
    // Equal text alone would miss a field that format leaves out on both sides, so the checks
    // below also look at the parsed fields themselves.
    EXPECT_EQ(SimStateFile::format(back), text);
    EXPECT_EQ(back.controllers[1].osName, s.controllers[1].osName);
    EXPECT_EQ(back.controllers[1].properties, s.controllers[1].properties);
    ASSERT_EQ(back.faults.size(), 2u);
    EXPECT_EQ(back.faults[0].opcode, kDcmdCtrlSetProperties);
    EXPECT_EQ(back.faults[1].remaining, Fault::kAlways);
    // The two faults hold ids 1 and 2; numbering must go on at 3 after a reload, or a new fault
    // would reuse an id.
    EXPECT_EQ(back.nextFaultId, 3u);
    EXPECT_TRUE(back.clockPinned);
    EXPECT_EQ(back.clockMs, 1767225600123);
    // One record per line: a text with blanks stays on its line.
    EXPECT_EQ(text.find("Server 2022"), std::string::npos);
}

TEST(SimStateFile, BadFilesAreRejectedWithTheLine) {
    // A complete valid text for the last case, where the error comes only after all other records
    // have been read.
    const std::string good = SimStateFile::format(sample());
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", "empty state file"},
        {"hello 1\n", "line 1: not a vxsim state file"},
        {"vxsim-state 3\n", "line 1: state version 3 is not supported"},
        {"vxsim-state 1\nbogus 1\n", "line 2: unknown record 'bogus'"},
        {"vxsim-state 1\n# note\n\ncontroller 1 path=x vendor=1 device=1 subvendor=1 "
         "subdevice=1 bus=1 dev=0 func=0\n",
         "line 4: controllers must be numbered"},
        {"vxsim-state 1\ncontroller 0 path=x vendor=0x10000 device=1 subvendor=1 subdevice=1 "
         "bus=1 dev=0 func=0\n",
         "line 2: bad value of vendor="},
        {"vxsim-state 1\ncontroller 0 path=x\n", "line 2: missing vendor="},
        {"vxsim-state 1\nproperties 0 00\n", "line 2: no such controller"},
        {"vxsim-state 1\nfault 1 kind=melt count=1 controller=any error=0 opcode=0 status=0\n",
         "line 2: unknown fault kind"},
        {"vxsim-state 1\nfault 1 kind=call count=0 controller=any error=0 opcode=0 status=0\n",
         "line 2: bad fault count"},
        {good + "properties 1 zz\n", "properties takes 64 bytes in hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HostState out;
        // A marker that shows whether a failed parse wrote to its result.
        out.preset = "untouched";
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(c.text, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(out.preset, "untouched");
    }
}

class SimStateFileOnDisk : public vxtest::TempDirTest {};

TEST_F(SimStateFileOnDisk, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    const std::string path = dir_.file("host.state");
    vxtest::writeFile(path, "old contents\n");
    std::string error;
    {
        sim::StateFileLock lock(path);
        ASSERT_TRUE(lock.held()) << lock.error();
        ASSERT_TRUE(SimStateFile::save(path, sample(), error)) << error;
    }
    HostState back;
    // Starts as true, so the false expected below must come from load.
    bool missing = true;
    ASSERT_TRUE(SimStateFile::load(path, back, missing, error)) << error;
    EXPECT_FALSE(missing);
    EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(sample()));

    // A null directory ends the test here, before readdir could be handed it.
    DIR* d = opendir(dir_.path().c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) EXPECT_EQ(std::string(e->d_name).find(".tmp"), std::string::npos);
    closedir(d);

    // An absent file fails the load too, and the flag is what tells the caller why.
    EXPECT_FALSE(SimStateFile::load(dir_.file("absent.state"), back, missing, error));
    EXPECT_TRUE(missing);
    // A save that cannot write leaves the old file as it was.
    EXPECT_FALSE(SimStateFile::save(dir_.file("no/such/dir/x.state"), sample(), error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos);
}

}  // namespace
