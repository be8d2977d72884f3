// The vxsim tool, run as a program.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using vxtest::runSim;

// Each call starts a new process, so what one command leaves for the next travels through the
// state file in the temporary directory. The tests therefore also cover saving and loading.
class VxSimTool : public vxtest::TempDirTest {
protected:
    // Runs vxsim on the default state file of the temp dir (VXSIM_STATE empty).
    vxtest::ProcessResult sim(const std::vector<std::string>& args) {
        return runSim(args, {{"VXSIM_STATE", ""}});
    }
};

// Even a command that only displays the state creates the file when there is none, filled from the
// default preset.
TEST_F(VxSimTool, FirstUseCreatesTheDefaultStateInTheCurrentDirectory) {
    auto r = sim({"show"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("preset: default"), std::string::npos);
    EXPECT_NE(r.out.find("controllers: 1"), std::string::npos);
    EXPECT_NE(r.out.find("faults: none"), std::string::npos);
    // rfind with position 0 can match at the very start alone, so this tests that the file begins
    // with the version header.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")).rfind("vxsim-state 5\n", 0), 0u);
}

TEST_F(VxSimTool, InitUsesThePresetAndTheFileNamedByTheEnvironment) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", dir_.file("other.state")}};
    auto r = runSim({"init", "two-controllers"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    // Checked before any run that uses the default path, so a missing file shows that init wrote
    // where the variable points.
    EXPECT_FALSE(vxtest::fileExists(dir_.file("vxsim.state")));
    r = runSim({"show"}, env);
    EXPECT_NE(r.out.find("controllers: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  pci.bus: 4\n"), std::string::npos);
    EXPECT_NE(r.out.find("  pci.bus: 2\n"), std::string::npos);

    r = sim({"presets"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"none", "default", "two-controllers"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;

    // A failed init must leave the existing state in place; the show that follows still finds the
    // two controllers.
    r = runSim({"init", "mystery"}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown preset 'mystery'"), std::string::npos);
    EXPECT_NE(runSim({"show"}, env).out.find("controllers: 2"), std::string::npos);
}

TEST_F(VxSimTool, FaultsAreAddedShownAndCleared) {
    // Faults are numbered from 1 in the order they are added, and the checks below rely on that
    // order.
    ASSERT_EQ(sim({"fault", "add", "call", "error=0x1f", "count=2"}).status, 0);
    ASSERT_EQ(
        sim({"fault", "add", "status", "opcode=0x01020100", "status=0x0c", "count=always", "controller=0"})
            .status,
        0);
    // The word once is stored as a number and shown again as count=1.
    ASSERT_EQ(sim({"fault", "add", "signature", "count=once"}).status, 0);
    // With no arguments an open fault gets a default error, shown below as 0x5.
    ASSERT_EQ(sim({"fault", "add", "open"}).status, 0);
    ASSERT_EQ(sim({"fault", "add", "overcount", "opcode=0x02010000", "offset=4", "value=300", "target=pd:9",
                   "nth=2"})
                  .status,
              0);
    // Fault 5 was given neither a controller nor a count, so the line shows the defaults, any and
    // 1, and that no matching request has passed yet.
    auto r = sim({"show"});
    EXPECT_NE(r.out.find("fault 5: overcount opcode=0x02010000 target=pd:9 offset=4 value=300 nth=2 "
                         "controller=any count=1 (passed 0)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("fault 1: call error=0x1f controller=any count=2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fault 2: status opcode=0x01020100 status=0x0c controller=0 count=always"),
              std::string::npos);
    EXPECT_NE(r.out.find("fault 3: signature controller=any count=1"), std::string::npos);
    EXPECT_NE(r.out.find("fault 4: open error=0x5"), std::string::npos);

    EXPECT_EQ(sim({"fault", "clear", "2"}).status, 0);
    // Clearing the same number twice fails because the others are not renumbered: fault 3 keeps
    // its number after 2 is gone.
    EXPECT_EQ(sim({"fault", "clear", "2"}).status, 1);
    r = sim({"show"});
    EXPECT_EQ(r.out.find("fault 2:"), std::string::npos);
    EXPECT_NE(r.out.find("fault 3:"), std::string::npos);
    EXPECT_EQ(sim({"fault", "clear", "all"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("faults: none"), std::string::npos);
}

// Every command in the table must exit with 1, say something on standard error and leave the state
// file byte for byte as it was.
TEST_F(VxSimTool, BadCommandsFailWithAMessageAndChangeNothing) {
    // Creates the state file first, so that the comparison at the end has real content to compare
    // with.
    ASSERT_EQ(sim({"show"}).status, 0);
    const std::string before = vxtest::readFile(dir_.file("vxsim.state"));
    // Many entries sit just past a limit: bus 256 does not fit a byte, PCI device numbers end at
    // 31, drive 65536 does not fit 16 bits, a rate of 101 exceeds a percentage, and hour 24 or
    // minute 60 is no time of day. Others mix a valid part with an invalid one, such as slot=3
    // with media=tape, to show that nothing of the command is applied. When a new argument is
    // added to the tool, its bad forms belong here.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"explode"},
        {"fault", "add"},
        {"fault", "add", "melt"},
        {"fault", "add", "call"},  // no error code
        {"fault", "add", "call", "error=0"},
        {"fault", "add", "status", "opcode=0x01020100"},  // no status
        {"fault", "add", "open", "count=0"},
        {"fault", "add", "open", "count=many"},
        {"fault", "add", "open", "controller=3"},  // the default host has one
        {"fault", "add", "open", "colour=red"},
        {"fault", "add", "classset", "controller=0"},  // the class set belongs to no controller
        {"fault", "add", "signature", "error=5"},
        {"fault", "add", "call", "error=5", "opcode=0x01020100"},
        {"fault", "add", "status", "opcode=0x01010000", "status=1", "target=pd:1"},  // no drive in it
        {"fault", "add", "status", "opcode=0x02020000", "status=1", "target=vd:1"},
        {"fault", "add", "status", "opcode=0x02020000", "status=1", "target=pd:65536"},
        {"fault", "add", "status", "opcode=0x02020000", "status=1", "offset=4"},
        {"fault", "add", "status", "opcode=0x02020000", "status=1", "nth=0"},
        {"fault", "add", "status", "opcode=0x02020000", "status=1", "mbox3=1"},
        {"fault", "add", "overcount", "opcode=0x02010000"},  // no value
        {"fault", "add", "overcount", "value=3"},            // no opcode
        {"fault", "clear", "x"},
        {"advance"},
        {"advance", "-5"},
        {"advance", "ten"},
        {"clock", "2026-02-29", "10:00:00"},  // not a leap year
        {"clock", "2026-04-31", "10:00:00"},
        {"clock", "2026-13-01", "10:00:00"},
        {"clock", "2026-12-18", "24:00:00"},
        {"clock", "2026-12-18", "10:60:00"},
        {"clock", "1969-12-31", "23:59:59"},
        {"clock", "2026-12-18"},
        {"clock", "2026-12-18", "10:00"},
        {"clock", "2026-1-18", "10:00:00"},
        {"clock", "pinned"},
        {"keys", "at", "3"},
        {"keys", "at", "-1", "ESC"},
        {"keys", "at", "3", "ESCAPE"},
        {"keys", "at", "3", "q", "\xc3\xa9"},  // one bad key and none is scripted
        {"keys", "at", "3", "ab"},
        {"keys", "drop"},
        {"show", "extra"},
        {"show", "gizmo"},
        {"set"},
        {"set", "drive"},
        {"set", "drive", "5"},
        {"set", "gizmo", "0", "a=1"},
        {"set", "controller", "0", "pci.bus=256"},
        {"set", "controller", "0", "pci.dev=32"},
        {"set", "controller", "0", "prop.rebuild-rate=101"},
        {"set", "controller", "0", "colour=red"},
        {"set", "controller", "0", "pci.bus"},
        {"set", "controller", "1", "pci.bus=1"},
        {"set", "drive", "5", "state=asleep"},
        {"set", "drive", "5", "slot=3", "media=tape"},  // all or nothing
        {"set", "drive", "5", "id=6"},                  // drive 6 exists
        {"set", "drive", "99", "state=offline"},
        {"set", "drive", "1/5", "state=offline"},
        {"set", "vd", "0", "level=raid7"},
        {"add", "drive", "id=3"},
        {"add", "drive", "enclosure=252", "slot=300"},
        {"add", "controller", "0"},
        {"remove", "drive"},
        {"remove", "vd", "7"},
        {"remove", "drive", "0"},        // in array 0
        {"remove", "drive", "7"},        // the spare
        {"remove", "enclosure", "252"},  // holds the drives
        {"remove", "array", "1"},        // virtual drive 1 spans it
        {"remove", "spare", "0"},
        {"reboot", "now"},
        {"fields", "gizmo"},
    };
    for (const auto& args : bad) {
        // The joined arguments name the failing command in the test output; the empty command
        // gives an empty line.
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        auto r = sim(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.err.empty());
    }
    // Compared once after the whole table, so a mismatch tells that some command wrote to the file
    // but not which one.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")), before);
}

TEST_F(VxSimTool, FixturesAreBuiltByName) {
    // Three fields in one command. The subdevice 0x9a05 is checked again further down, where it
    // forms the first four digits of SUBSYS_9A051000 in the adapter's id.
    ASSERT_EQ(
        sim({"set", "controller", "0", "pci.bus=7", "pci.subdevice=0x9a05", "prop.rebuild-rate=45"}).status,
        0);
    ASSERT_EQ(sim({"set", "drive", "5", "state=offline"}).status, 0);
    ASSERT_EQ(sim({"set", "enclosure", "252", "slots=12"}).status, 0);
    // No id is given. The default host has drives 0 to 7, so the new one becomes 8, and slot 9
    // exists only because the enclosure was just widened to 12 slots.
    auto r = sim({"add", "drive", "enclosure=252", "slot=9", "media=ssd"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "vxsim: drive 0/8 added\n");  // the next free device id
    ASSERT_EQ(sim({"remove", "vd", "1"}).status, 0);
    // The key 0/ names the controller and leaves the event's own number to the tool, which takes
    // 0.
    ASSERT_EQ(sim({"add", "event", "0/", "code=0x71", "description=Patrol Read started"}).status, 0);

    r = sim({"show"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The multi-line strings tie the fields to their heading: drive 8 must show its own enclosure,
    // slot and media directly below its name, so the same values under another drive do not match.
    for (const char* expected :
         {"controller 0\n", "  pci.bus: 7\n", "  prop.rebuild-rate: 45\n",
          "drive 0/5\n  id: 5\n  enclosure: 252\n  slot: 5\n",
          "drive 0/8\n  id: 8\n  enclosure: 252\n  slot: 9\n  interface: sas\n  media: ssd\n", "vd 0/0\n",
          "spare 0/7\n", "event 0/0\n", "  description: Patrol Read started\n"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
    EXPECT_EQ(r.out.find("vd 0/1\n"), std::string::npos);
    // The controller's adapter follows its PCI ids and location.
    EXPECT_NE(r.out.find("  adapter 0: PCI\\VEN_1000&DEV_005D&SUBSYS_9A051000&REV_02\\4&1C0D0700&0&0000\n"),
              std::string::npos)
        << r.out;
    // Both searches start at the heading of drive 5. They agree only if the first state line after
    // it is the offline one; a later drive that is offline would give a different position.
    const size_t drive5 = r.out.find("drive 0/5\n");
    EXPECT_EQ(r.out.find("  state: offline\n", drive5), r.out.find("  state: ", drive5));

    // Another controller's entities are named C/KEY.
    ASSERT_EQ(sim({"init", "two-controllers"}).status, 0);
    // The enclosure goes to controller 1 under id 4.
    ASSERT_EQ(sim({"add", "enclosure", "1/4", "slots=12"}).status, 0);
    r = sim({"show", "enclosure"});
    EXPECT_NE(r.out.find("enclosure 1/4\n  id: 4\n  slots: 12\n"), std::string::npos) << r.out;
    // A key without a controller means controller 0, so this must not find the enclosure that
    // exists on controller 1; the full name 1/4 then removes it.
    EXPECT_EQ(sim({"remove", "enclosure", "4"}).status, 1) << "enclosure 4 is on controller 1";
    EXPECT_EQ(sim({"remove", "enclosure", "1/4"}).status, 0);
}

// What an entity names must exist on its own controller (the default host:
// drives 0 to 7 in the eight slots of enclosure 252, arrays 0 and 1, virtual
// drives 0 and 1, spare 7; here with a second controller holding enclosure
// 251).
TEST_F(VxSimTool, ReferencesToMissingEntitiesAreRefused) {
    // The added controller becomes number 1. Its enclosure 251 makes a case below stricter: moving
    // drive 6 of controller 0 there must fail although an enclosure with that id exists on the
    // host.
    ASSERT_EQ(sim({"add", "controller"}).status, 0);
    ASSERT_EQ(sim({"add", "enclosure", "1/251"}).status, 0);
    const std::string before = vxtest::readFile(dir_.file("vxsim.state"));
    // The cases cover three rules: a named entity must exist on the same controller, a slot must
    // exist and be free, and an id that others refer to cannot change, since those references
    // would point at nothing. With slots=6 the valid slots are 0 to 5, so both drives 6 and 7
    // would be left outside; the message names drive 6.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"add", "drive", "enclosure=999"}, "there is no enclosure 999 on controller 0"},
        {{"add", "drive", "enclosure=252", "slot=8"}, "enclosure 252 has slots 0 to 7, not slot 8"},
        {{"add", "drive", "enclosure=252", "slot=3"}, "slot 3 of enclosure 252 holds drive 3"},
        {{"set", "drive", "6", "slot=5"}, "slot 5 of enclosure 252 holds drive 5"},
        {{"set", "drive", "6", "enclosure=251"}, "there is no enclosure 251 on controller 0"},
        {{"set", "enclosure", "252", "slots=6"},
         "drive 6 sits in slot 6 of enclosure 252, which would have 6 slots"},
        {{"set", "enclosure", "252", "id=251"}, "enclosure '252' is used by a drive; its id cannot change"},
        {{"add", "array", "drives=5,6,77"}, "there is no drive 77 on controller 0"},
        {{"set", "array", "0", "drives=0,1,99"}, "there is no drive 99 on controller 0"},
        {{"set", "array", "1", "id=5"}, "array '1' is used by a virtual drive; its id cannot change"},
        {{"set", "drive", "0", "id=20"}, "drive '0' is used by an array; its id cannot change"},
        {{"set", "vd", "0", "spans=77"}, "there is no array 77 on controller 0"},
        {{"add", "vd", "spans=0,2"}, "there is no array 2 on controller 0"},
        {{"add", "spare", "drive=42"}, "there is no drive 42 on controller 0"},
        {{"set", "spare", "7", "type=dedicated", "arrays=0,3"}, "there is no array 3 on controller 0"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        auto r = sim(c.args);
        EXPECT_EQ(r.status, 1);
        // The whole of standard error is compared, so any additional line of output fails the case
        // as well.
        EXPECT_EQ(r.err, std::string("vxsim: ") + c.message + "\n");
    }
    // The refused commands together must have left the file as it was after the setup.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")), before);

    // Without an enclosure (65535, the default) a drive needs none; a slot
    // that a drive leaves is free for the next.
    EXPECT_EQ(sim({"add", "drive"}).status, 0);
    // Drive 6 gives up slot 6 here, which lets the next command put a new drive into it; while
    // drive 6 sat there, that command would have been refused.
    EXPECT_EQ(sim({"set", "drive", "6", "enclosure=65535"}).status, 0);
    EXPECT_EQ(sim({"add", "drive", "enclosure=252", "slot=6"}).status, 0);
    // The accepted counterpart of the refused arrays=0,3: both arrays exist.
    EXPECT_EQ(sim({"set", "spare", "7", "type=dedicated", "arrays=0,1"}).status, 0);
}

// One command sets two fields: the firmware version is held back as a pending change while the
// rebuild rate applies at once.
TEST_F(VxSimTool, ChangesDeclaredForRebootWaitForIt) {
    auto r = sim({"set", "controller", "0", "version.firmware=5.1.0", "prop.rebuild-rate=40"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("wait for vxsim reboot"), std::string::npos) << r.out;
    r = sim({"show"});
    EXPECT_NE(r.out.find("  version.firmware: 4.720.00-8218\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  prop.rebuild-rate: 40\n"), std::string::npos) << "the other field is set now";
    // The pending record keeps what the reboot needs: the kind, the entity, the field and the new
    // value.
    EXPECT_NE(r.out.find("pending 1\n  id: 1\n  kind: controller\n  ref: 0\n  field: version.firmware\n"
                         "  value: 5.1.0\n"),
              std::string::npos)
        << r.out;

    r = sim({"reboot"});
    ASSERT_EQ(r.status, 0) << r.err;
    // After the reboot the value has moved into the controller and its pending record is gone, so
    // a second reboot has nothing left to apply.
    r = sim({"show"});
    EXPECT_NE(r.out.find("  version.firmware: 5.1.0\n"), std::string::npos);
    EXPECT_EQ(r.out.find("pending 1"), std::string::npos);
}

// With a kind the command lists that kind's fields, without one it lists them for all kinds. The
// texts include ranges, choices and defaults, so changing any of these for a field checked here
// means changing the expected string too.
TEST_F(VxSimTool, FieldsListsEveryDeclaration) {
    auto r = sim({"fields", "drive"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  state: firmware state; unconfigured-good, unconfigured-bad, hot-spare, offline, "
                         "failed, rebuild, online, copyback, jbod, shield; default 'unconfigured-good'\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(sim({"fields"})
                  .out.find("  version.firmware: firmware version; text of at most 31 bytes; default "
                            "'4.720.00-8218'; takes effect at reboot\n"),
              std::string::npos);
}

// What is wrong with the state file or its path is said of the path given.
TEST_F(VxSimTool, BadStatePathsAndCutFilesAreRefused) {
    // The path is the temporary directory itself, which exists but cannot be read as a state file.
    auto r = runSim({"show"}, {{"VXSIM_STATE", dir_.path()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vxsim: " + dir_.path() + ": is a folder, not a state file\n");

    // Here the folders above the file are missing; the message names the folder as well as the
    // file, and the tool does not create it.
    const std::string lost = dir_.file("no/such/x.state");
    r = runSim({"show"}, {{"VXSIM_STATE", lost}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vxsim: " + lost + ": the folder " + dir_.file("no/such/") + " does not exist\n");

    ASSERT_EQ(sim({"show"}).status, 0);
    const std::string whole = vxtest::readFile(dir_.file("vxsim.state"));
    size_t fourth = 0;
    // Each round moves to the character after the next line break; for a text of ab, cd the
    // offsets go 0, 3, 6. After four rounds the offset is the length of the first four lines. The
    // file must have at least that many, as npos + 1 wraps to 0.
    for (int i = 0; i < 4; ++i) fourth = whole.find('\n', fourth) + 1;
    vxtest::writeFile(dir_.file("vxsim.state"), whole.substr(0, fourth));  // head -n 4
    // Read by the product this time, not by vxsim: a truncated file must make it fail with the
    // reason, not report a host without controllers.
    r = vxtest::runTool({"-AdpCount"}, "", {{"VXSIM_STATE", ""}});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cut short"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Controller Count: 0."), std::string::npos) << r.out;
}

// Offsets add up across runs: 90 and then 10 give 100 seconds.
TEST_F(VxSimTool, AdvanceMovesTheClock) {
    ASSERT_EQ(sim({"advance", "90"}).status, 0);
    ASSERT_EQ(sim({"advance", "10"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("clock: real time + 100 s"), std::string::npos);
}

// The clock pinned at a local time is the host's local time in a later run,
// whatever the time zone of either run.
TEST_F(VxSimTool, ClockPinnedAtALocalTimeIsWhatTheProductShows) {
    // In a POSIX TZ string the sign counts westward, so JST-9 is nine hours ahead of UTC.
    auto r = runSim({"clock", "2026-12-18", "22:00:00"}, {{"VXSIM_STATE", ""}, {"TZ", "JST-9"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "clock: pinned at 2026-12-18 22:00:00 local time\n");
    // Each zone must show 10 PM. If the pin were read back as an instant in UTC, 22:00 in JST
    // would appear as 13:00 under UTC0 and as 08:00 under EST5EDT.
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "JST-9"}) {
        SCOPED_TRACE(zone);
        r = vxtest::runTool({"-AdpAlILog", "-a0"}, "", {{"VXSIM_STATE", ""}, {"TZ", zone}});
        EXPECT_NE(r.out.find("Date/Time:          Fri Dec 18 10:00:00 PM\n"), std::string::npos) << r.out;
    }
    EXPECT_EQ(sim({"clock"}).out, "clock: pinned at 2026-12-18 22:00:00 local time\n");
    // Two hours on a pinned clock carry it over midnight, so the date has to move along with the
    // time.
    ASSERT_EQ(sim({"advance", "7200"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("clock: pinned at 2026-12-19 00:00:00 local time\n"), std::string::npos);
    EXPECT_EQ(sim({"clock", "2028-02-29", "23:59:59"}).status, 0);  // a leap day
    // Going back to real time also drops the earlier advance; the offset is 0 again.
    EXPECT_EQ(sim({"clock", "real"}).out, "clock: real time + 0 s\n");
}

TEST_F(VxSimTool, ClockRefusesATimeTheLocalZoneSkips) {
#if defined(_WIN32)
    // Returns from the test here, so none of the daylight-saving checks below run on Windows.
    GTEST_SKIP() << "the Windows runtime reads no daylight-saving rules from TZ";
#endif
    // These rules move the clocks from 02:00 to 03:00 on the last Sunday of March and from 03:00
    // back to 02:00 on the last Sunday of October: 29 March and 25 October in 2026.
    const std::map<std::string, std::string> europe = {{"VXSIM_STATE", ""},
                                                       {"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"}};
    // The last second before the gap is still valid, and it stays as the pin that the refused
    // command must not replace.
    ASSERT_EQ(runSim({"clock", "2026-03-29", "01:59:59"}, europe).status, 0);
    auto r = runSim({"clock", "2026-03-29", "02:30:00"}, europe);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vxsim: 2026-03-29 02:30:00 does not exist in the local time zone (its clocks skip it)\n");
    EXPECT_EQ(runSim({"clock"}, europe).out, "clock: pinned at 2026-03-29 01:59:59 local time\n");
    // The hour that comes twice exists.
    EXPECT_EQ(runSim({"clock", "2026-10-25", "02:30:00"}, europe).status, 0);
}

// Scripted keys reach a later run of the product as it waits for a key, and
// are gone once read; the run's wait for them moves the state's clock.
TEST_F(VxSimTool, ScriptedKeysAreReadOnceByALaterRun) {
    // With a pinned clock the time spent waiting can be checked to the second.
    ASSERT_EQ(sim({"clock", "2026-12-18", "10:00:00"}).status, 0);
    ASSERT_EQ(sim({"keys", "at", "5", "c"}).status, 0);
    // These keys are added after the one at 5 s but fall due earlier; the list below is sorted by
    // time and keeps the order of keys at the same second. Key names are accepted in either case
    // and shown in capitals.
    auto r = sim({"keys", "at", "2", "esc", "SPACE"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "vxsim: 2 key(s) scripted at 2 s\n");
    EXPECT_EQ(sim({"keys"}).out, "at 2 s: ESC\nat 2 s: SPACE\nat 5 s: c\n");

    // Four pages, standard input closed: the first three prompts take the keys.
    r = vxtest::runTool({"-AdpCount", "-Page", "1"}, "", {{"VXSIM_STATE", ""}});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(sim({"keys"}).out, "vxsim: no keys scripted\n");
    // The last key read was due at 5 s, so the run's waiting moved the clock from 10:00:00 to
    // 10:00:05.
    EXPECT_EQ(sim({"clock"}).out, "clock: pinned at 2026-12-18 10:00:05 local time\n");

    // This key is never read by a run, which leaves it for clear to count and drop.
    ASSERT_EQ(sim({"keys", "at", "1", "x"}).status, 0);
    r = sim({"keys", "clear"});
    EXPECT_EQ(r.out, "vxsim: 1 key(s) cleared\n");
    EXPECT_EQ(sim({"keys", "show"}).out, "vxsim: no keys scripted\n");
}

TEST_F(VxSimTool, CorruptStateIsReportedAndKept) {
    vxtest::writeFile(dir_.file("vxsim.state"), "vxsim-state 3\nbogus\nend 2\n");
    auto r = sim({"show"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vxsim.state: line 2: unknown record 'bogus'"), std::string::npos) << r.err;
    // A file that cannot be read is not replaced by a default one; its content stays for the user
    // to repair.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")), "vxsim-state 3\nbogus\nend 2\n");
    // init starts over whatever the file held.
    EXPECT_EQ(sim({"init", "none"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("controllers: 0"), std::string::npos);
}

}  // namespace
