// Hot spares and prepare for removal as real runs of the tool on the
// simulated `default` controller: eight drives in enclosure 252 (device id =
// slot), arrays 0 {0, 1} and 1 {2, 3, 4}, unconfigured drives 5 and 6 and a
// global spare 7.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "sim/model/SimModel.h"

namespace {

using sim::ControllerModel;
using sim::DriveState;
using sim::SpareType;
using vxtest::exitLine;
using vxtest::kClearLine;

using Tweak = std::function<void(ControllerModel&)>;
using Line = std::vector<std::string>;

const std::string kParseFailed = "Failed to parse command. Use -h option for usage.\n";
// Shared by refusals with different causes; the exit code tells them apart: 9 for an unknown
// array, 11 for an array member, 12 for the enclosure's own device.
const std::string kHspFailed = "Adapter #0: Failed to Perform PD hotspare Operation.\n";
// Also printed when none of the array's drives is present, as there is then no block size to
// compare with.
const std::string kSectorSize =
    "Failed to assign Ded. HS to one or more arrays due to sector size mismatch . \n";

// The enclosure is text because it is printed as given, while the action and outcome select
// between set and remove, success and failure.
std::string spareLine(const char* action, const char* enclosure, int slot, const char* outcome) {
    return "Adapter: 0: " + std::string(action) + " Physical Drive at EnclId-" + enclosure + " SlotId-" +
           std::to_string(slot) + " as Hot Spare " + outcome + ".\n";
}

// The result points into the controller passed in, so that must be a named object that outlives
// the pointer. Calling this on the temporary from controller() would leave it dangling. Null means
// the drive has no spare role.
const sim::SpareModel* spareOn(const ControllerModel& c, uint16_t drive) {
    for (const sim::SpareModel& s : c.spares)
        if (s.drive == drive) return &s;
    return nullptr;
}

// What follows the scanner's echo of the line (its stray commas included).
std::string afterEcho(const std::string& out) {
    // The expected texts start with kClearLine, so the cut is made at the first carriage return.
    // Output without one is returned whole, and a failed comparison then shows all of it.
    const size_t clear = out.find('\r');
    return clear == std::string::npos ? out : out.substr(clear);
}

// State passes between a test and the tool through the saved host state: start() writes it, each
// run of the tool works on it, and controller() reads it back.
class PdSpareRun : public vxtest::CommandRun {
protected:
    // Replaces whatever earlier runs left with the preset, changed by the tweak if there is one.
    // Leaving this call out is how a test lets one run build on another.
    void start(const Tweak& tweak) {
        sim::HostState s = preset("default");
        if (tweak) tweak(s.controllers.at(0));
        save(s);
    }
    // Loads the saved state anew at each call and returns a copy, so a value taken earlier keeps
    // showing the controller as it was then.
    ControllerModel controller() { return load().controllers.at(0); }
};

// Each kind of spare as the controller then holds it; a second run takes the
// role away again.
TEST_F(PdSpareRun, SpareTypesAndTheirRemoval) {
    const struct {
        const char* name;
        Tweak setup;
        Line options;
        SpareType type;
        // Spares are revertible by default. Either -NonRevertible or a controller without support
        // for it turns that off.
        bool revertible, affinity;
        // Stays empty for a global spare. For a dedicated one it lists the arrays in the order
        // given on the command line.
        std::vector<uint32_t> arrays;
    } cases[] = {
        {"global, revertible", nullptr, {"-Set"}, SpareType::Global, true, false, {}},
        {"not revertible", nullptr, {"-Set", "-NonRevertible"}, SpareType::Global, false, false, {}},
        {"controller without revertible spares",
         [](auto& c) { c.revertibleSparesSupported = false; },
         {"-Set"},
         SpareType::Global,
         false,
         false,
         {}},
        {"enclosure affinity", nullptr, {"-Set", "-EnclAffinity"}, SpareType::Global, true, true, {}},
        {"dedicated to both arrays",
         nullptr,
         {"-Set", "-Dedicated", "-Array0,1"},
         SpareType::Dedicated,
         true,
         false,
         {0, 1}},
        {"dedicated, affinity first",
         nullptr,
         {"-Set", "-Dedicated", "-EnclAffinity", "-Array1"},
         SpareType::Dedicated,
         true,
         true,
         {1}},
        // The first row has lost its drive: the second gives the block size.
        {"dedicated to an array whose first row is missing",
         [](auto& c) { c.drives[0].pulled = true; },
         {"-Set", "-Dedicated", "-Array0"},
         SpareType::Dedicated,
         true,
         false,
         {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs drive 5 unconfigured again, since the case before has made it a spare.
        start(c.setup);
        Line line = {"-PDHSP"};
        line.insert(line.end(), c.options.begin(), c.options.end());
        line.insert(line.end(), {"-PhysDrv[252:5]", "-a0"});
        auto r = tool(line);
        EXPECT_EQ(afterEcho(r.out), kClearLine + spareLine("Set", "252", 5, "Success") + exitLine(0));
        EXPECT_EQ(r.status, 0);
        // Kept in a variable because the pointer taken from it on the next line is used down to
        // the end of the loop.
        const ControllerModel after = controller();
        const sim::SpareModel* spare = spareOn(after, 5);
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->type, static_cast<uint8_t>(c.type));
        EXPECT_EQ(spare->revertible, c.revertible);
        EXPECT_EQ(spare->enclosureAffinity, c.affinity);
        EXPECT_EQ(spare->arrays, c.arrays);
        EXPECT_EQ(after.drives[5].state, static_cast<uint8_t>(DriveState::HotSpare));
    }

    // No start() here: the command removes the spare that the last case of the loop left behind,
    // the one dedicated to array 0.
    auto removed = tool({"-PDHSP", "-Rmv", "-PhysDrv[252:5]", "-a0"});
    EXPECT_EQ(afterEcho(removed.out), kClearLine + spareLine("Remove", "252", 5, "Success") + exitLine(0));
    const ControllerModel after = controller();
    EXPECT_EQ(spareOn(after, 5), nullptr);
    // Removing the role must also bring the drive back to unconfigured, not just delete the spare
    // record.
    EXPECT_EQ(after.drives[5].state, static_cast<uint8_t>(DriveState::UnconfiguredGood));
}

// Refusals end the command with their message and code, and change nothing.
TEST_F(PdSpareRun, RefusalsChangeNothing) {
    const Tweak blocks4k = [](auto& c) { c.drives[5].blockSize = 4096; };
    // Adds a copy of the first enclosure under id 253, so that '?' has two candidates and cannot
    // be resolved.
    const Tweak secondEnclosure = [](auto& c) {
        sim::EnclosureModel e = c.enclosures.at(0);
        e.id = 253;
        c.enclosures.push_back(e);
    };
    // The limits are tried just past their edge: array 2 where only 0 and 1 exist, array number
    // 256, and seventeen arrays where sixteen fit. Repeating 0 and 1 does not shorten that list,
    // as entries are counted and not distinct arrays.
    const struct {
        const char* name;
        Tweak setup;
        Line line;
        std::string printed;
        // Checked twice, as the exit status of the process and as the code in the last printed
        // line.
        int status;
    } cases[] = {
        {"an array member", nullptr, {"-PDHSP", "-Set", "-PhysDrv[252:0]", "-a0"}, kHspFailed, 11},
        {"an array member, removed", nullptr, {"-PDHSP", "-Rmv", "-PhysDrv[252:2]", "-a0"}, kHspFailed, 11},
        {"an empty slot",
         nullptr,
         {"-PDHSP", "-Set", "-PhysDrv[252:9]", "-a0"},
         "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n",
         12},
        {"no enclosure given",
         nullptr,
         {"-PDHSP", "-Set", "-PhysDrv[:5]", "-a0"},
         "Adapter 0: Device at Enclosure - N/A, Slot - 5 is not found.\n",
         12},
        {"the enclosure's own device",
         nullptr,
         {"-PDHSP", "-Set", "-PhysDrv[252:255]", "-a0"},
         kHspFailed,
         12},
        {"an array beyond the configuration",
         nullptr,
         {"-PDHSP", "-Set", "-Dedicated", "-Array2", "-PhysDrv[252:5]", "-a0"},
         kHspFailed,
         9},
        {"another block size",
         blocks4k,
         {"-PDHSP", "-Set", "-Dedicated", "-Array1", "-PhysDrv[252:5]", "-a0"},
         kSectorSize,
         1},
        {"an array without any drive",
         [](auto& c) { c.drives[0].pulled = c.drives[1].pulled = true; },
         {"-PDHSP", "-Set", "-Dedicated", "-Array0", "-PhysDrv[252:5]", "-a0"},
         kSectorSize,
         1},
        {"'?' with two enclosures",
         secondEnclosure,
         {"-PDHSP", "-Set", "-PhysDrv[?:5]", "-a0"},
         "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n",
         1},
        {"array number 256",
         nullptr,
         {"-PDHSP", "-Set", "-Dedicated", "-Array256", "-PhysDrv[252:5]", "-a0"},
         kParseFailed,
         1},
        {"seventeen arrays",
         nullptr,
         {"-PDHSP", "-Set", "-Dedicated", "-Array0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0", "-PhysDrv[252:5]",
          "-a0"},
         kParseFailed,
         1},
        {"a slot beyond 255", nullptr, {"-PDHSP", "-Set", "-PhysDrv[252:300]", "-a0"}, kParseFailed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.setup);
        // Taken after the setup and before the run, so only what the tool itself changes can make
        // a difference.
        const ControllerModel before = controller();
        auto r = tool(c.line);
        EXPECT_EQ(afterEcho(r.out), kClearLine + c.printed + exitLine(c.status));
        EXPECT_EQ(r.status, c.status);
        const ControllerModel after = controller();
        // The preset already holds global spare 7, so the count is compared with the earlier one
        // and not with zero.
        EXPECT_EQ(after.spares.size(), before.spares.size());
        EXPECT_EQ(after.events.size(), before.events.size());
    }
}

// Sixteen arrays fit the spare record; '?' stands for the only enclosure.
TEST_F(PdSpareRun, SixteenArraysAndTheSingleEnclosure) {
    start(nullptr);
    auto r = tool(
        {"-PDHSP", "-Set", "-Dedicated", "-Array0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1", "-PhysDrv[?:5]", "-a0"});
    EXPECT_EQ(afterEcho(r.out), kClearLine + spareLine("Set", "252", 5, "Success") + exitLine(0));
    const ControllerModel after = controller();
    const sim::SpareModel* spare = spareOn(after, 5);
    ASSERT_NE(spare, nullptr);
    // The repeated numbers are stored as given: sixteen entries, though they name only two arrays.
    EXPECT_EQ(spare->arrays.size(), 16u);
}

// The first drive that the firmware refuses ends the list: the drives
// before it keep their new role, those after it are not touched.
TEST_F(PdSpareRun, TheFirmwaresRefusalEndsTheList) {
    start(nullptr);
    // Drive 7 is a global spare already and is refused. It stands between two usable drives to
    // show both sides of the stop: 5 is done and 6 is never reached.
    auto r = tool({"-PDHSP", "-Set", "-PhysDrv[252:5,252:7,252:6]", "-a0"});
    const std::string head =
        kClearLine + spareLine("Set", "252", 5, "Success") + spareLine("Set", "252", 7, "Failed");
    // Only the start is compared, because further text comes between the failure line and the exit
    // line, which is searched for separately.
    EXPECT_EQ(afterEcho(r.out).substr(0, head.size()), head);
    EXPECT_NE(afterEcho(r.out).find(exitLine(0x32)), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0x32);
    const ControllerModel after = controller();
    EXPECT_NE(spareOn(after, 5), nullptr);
    EXPECT_EQ(spareOn(after, 6), nullptr);
    EXPECT_EQ(after.drives[6].state, static_cast<uint8_t>(DriveState::UnconfiguredGood));

    // Drive 6 was left without a role by the run above, so there is nothing to remove and the
    // firmware refuses with the same code.
    auto notSpare = tool({"-PDHSP", "-Rmv", "-PhysDrv[252:6]", "-a0"});
    const std::string refused = kClearLine + spareLine("Remove", "252", 6, "Failed");
    EXPECT_EQ(afterEcho(notSpare.out).substr(0, refused.size()), refused);
    EXPECT_EQ(notSpare.status, 0x32);
}

// Two drives prepared, one taken back, then the same again refused; each
// run sees what the one before left.
TEST_F(PdSpareRun, PrepareForRemovalAndUndo) {
    // The only reset in this test: the undo needs the flag that the first run sets, and the
    // repeated undo needs it cleared.
    start(nullptr);
    auto prepared = tool({"-PdPrpRmv", "-PhysDrv[252:5,252:6]", "-a0"});
    // One success line for each drive in the list, and neither names its drive; the flags read
    // back below show that both were reached.
    EXPECT_EQ(afterEcho(prepared.out),
              kClearLine + "\nPrepare for removal Success\n\nPrepare for removal Success\n" + exitLine(0));
    EXPECT_TRUE(controller().drives[5].removalReady);
    EXPECT_TRUE(controller().drives[6].removalReady);

    auto undone = tool({"-PdPrpRmv", "-UnDo", "-PhysDrv[252:5]", "-a0"});
    EXPECT_EQ(afterEcho(undone.out), kClearLine + "\nUndo Prepare for removal Success\n" + exitLine(0));
    EXPECT_FALSE(controller().drives[5].removalReady);

    // The flag of drive 5 is already clear, so a second undo is refused by the firmware and does
    // not pass as a harmless repeat.
    auto again = tool({"-PdPrpRmv", "-UnDo", "-PhysDrv[252:5]", "-a0"});
    const std::string failed = kClearLine + "\nAdapter: 0: Undo Prepare for removal Failed\n";
    EXPECT_EQ(afterEcho(again.out).substr(0, failed.size()), failed);
    EXPECT_EQ(again.status, 0x32);

    // Slot 9 is a valid number without a drive, so the command fails while looking it up. Slot 300
    // below is over 255 and already fails in parsing, with another message but the same exit code
    // 1.
    auto missing = tool({"-PdPrpRmv", "-PhysDrv[252:9]", "-a0"});
    EXPECT_EQ(afterEcho(missing.out),
              kClearLine + "Adapter #0: Failed to Perform prepare for removal Operation.\n" + exitLine(1));
    EXPECT_EQ(missing.status, 1);

    auto badList = tool({"-PdPrpRmv", "-PhysDrv[252:300]", "-a0"});
    EXPECT_EQ(afterEcho(badList.out), kClearLine + kParseFailed + exitLine(1));
}

}  // namespace
