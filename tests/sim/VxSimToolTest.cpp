// The vxsim tool, run as a program.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using vxtest::runSim;

// Each command is a process of its own, so what one command did reaches the next only through the
// state file in the temporary directory.
class VxSimTool : public vxtest::TempDirTest {
protected:
    // Runs vxsim on the default state file of the temp dir (VXSIM_STATE empty).
    vxtest::ProcessResult sim(const std::vector<std::string>& args) {
        // The empty value replaces one inherited from the surrounding shell, which could send the
        // run to another file.
        return runSim(args, {{"VXSIM_STATE", ""}});
    }
};

TEST_F(VxSimTool, FirstUseCreatesTheDefaultStateInTheCurrentDirectory) {
    auto r = sim({"show"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("preset: default"), std::string::npos);
    EXPECT_NE(r.out.find("controllers: 1"), std::string::npos);
    EXPECT_NE(r.out.find("faults: none"), std::string::npos);
    // A search from the end limited to position 0 can match only at the start, so this tests that
    // the text begins with the header. New files get version 2, while the parser still reads
    // version 1.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")).rfind("vxsim-state 2\n", 0), 0u);
}

TEST_F(VxSimTool, InitUsesThePresetAndTheFileNamedByTheEnvironment) {
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", dir_.file("other.state")}};
    auto r = runSim({"init", "two-controllers"}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    // The file named by the environment is used in place of the default one, not in addition to
    // it.
    EXPECT_FALSE(vxtest::fileExists(dir_.file("vxsim.state")));
    r = runSim({"show"}, env);
    EXPECT_NE(r.out.find("controllers: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("at 04:00.0"), std::string::npos);
    EXPECT_NE(r.out.find("at 02:00.0"), std::string::npos);

    r = sim({"presets"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"none", "default", "two-controllers"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;

    // A refused init must not touch the file: the show that follows still finds the two
    // controllers made earlier.
    r = runSim({"init", "mystery"}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown preset 'mystery'"), std::string::npos);
    EXPECT_NE(runSim({"show"}, env).out.find("controllers: 2"), std::string::npos);
}

TEST_F(VxSimTool, FaultsAreAddedShownAndCleared) {
    // Ids are given in the order of adding, 1 to 5, and the checks below find each fault by its
    // id.
    ASSERT_EQ(sim({"fault", "add", "call", "error=0x1f", "count=2"}).status, 0);
    ASSERT_EQ(
        sim({"fault", "add", "status", "opcode=0x01020100", "status=0x0c", "count=always", "controller=0"})
            .status,
        0);
    // The word once is stored as a count of 1, the same count the overcount fault below gets by
    // giving none.
    ASSERT_EQ(sim({"fault", "add", "signature", "count=once"}).status, 0);
    // With no error given, an open fault takes 0x5, as the listing of fault 4 shows.
    ASSERT_EQ(sim({"fault", "add", "open"}).status, 0);
    ASSERT_EQ(sim({"fault", "add", "overcount", "opcode=0x02010000", "offset=4", "value=300", "target=pd:9",
                   "nth=2"})
                  .status,
              0);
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
    // Id 2 is already gone, so clearing it again is an error and not a silent success.
    EXPECT_EQ(sim({"fault", "clear", "2"}).status, 1);
    r = sim({"show"});
    EXPECT_EQ(r.out.find("fault 2:"), std::string::npos);
    // Removing a fault does not renumber the rest: fault 3 keeps its id.
    EXPECT_NE(r.out.find("fault 3:"), std::string::npos);
    EXPECT_EQ(sim({"fault", "clear", "all"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("faults: none"), std::string::npos);
}

TEST_F(VxSimTool, BadCommandsFailWithAMessageAndChangeNothing) {
    // This first run creates the state file, so there is a text to compare with at the end.
    ASSERT_EQ(sim({"show"}).status, 0);
    const std::string before = vxtest::readFile(dir_.file("vxsim.state"));
    // The empty first entry runs the tool without arguments. Later ones show that the kind of
    // fault decides which arguments it takes: a signature fault refuses an error code and a call
    // fault refuses an opcode. The opcode in turn decides which targets fit. A drive target of
    // 65536 is one more than 16 bits hold.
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
        {"show", "extra"},
    };
    for (const auto& args : bad) {
        std::string line;
        // Joins the arguments into one line, so a failure names the command that caused it.
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        auto r = sim(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.err.empty());
    }
    // One comparison after the loop covers the whole list; if it fails, it does not tell which
    // command changed the file.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")), before);
}

// The advances come from separate runs and add up, 90 + 10 = 100, so the offset is kept in the
// state file and not replaced by the latest value.
TEST_F(VxSimTool, AdvanceMovesTheClock) {
    ASSERT_EQ(sim({"advance", "90"}).status, 0);
    ASSERT_EQ(sim({"advance", "10"}).status, 0);
    EXPECT_NE(sim({"show"}).out.find("clock: real time + 100 s"), std::string::npos);
}

TEST_F(VxSimTool, CorruptStateIsReportedAndKept) {
    vxtest::writeFile(dir_.file("vxsim.state"), "vxsim-state 1\nbogus\n");
    auto r = sim({"show"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vxsim.state: line 2: unknown record 'bogus'"), std::string::npos) << r.err;
    // Unlike an absent file, one that cannot be parsed must not be replaced by a default state, or
    // its contents would be lost.
    EXPECT_EQ(vxtest::readFile(dir_.file("vxsim.state")), "vxsim-state 1\nbogus\n");
    // init starts over whatever the file held.
    EXPECT_EQ(sim({"init", "none"}).status, 0);
    // Zero controllers proves that the new state is the preset asked for, since the default one
    // has a controller.
    EXPECT_NE(sim({"show"}).out.find("controllers: 0"), std::string::npos);
}

}  // namespace
