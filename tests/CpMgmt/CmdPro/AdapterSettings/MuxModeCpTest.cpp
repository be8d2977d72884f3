// The connector-mode commands as runs of the tool on the simulated host: the
// modes shown, a set written once for all connectors or not at all, and the
// new modes used only once the host has been rebooted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "support/TestSupport.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Expected after every successful set in these tests, even when the connector already had the mode
// and nothing waits for a reboot.
const std::string kRebootLine = "Please reboot the system for the changes to take effect\n";

// The tests see a connector's mode from two sides: the tool's output shows what the controller
// reports, and the model shows what is in use. After a set the two differ until the reboot.
class MuxModeRun : public vxtest::InProcessToolRunTest {
protected:
    // The default host's two connectors, with these modes.
    void start(std::vector<uint8_t> modes) {
        // The preset's connectors are replaced, so ids run from 0 in the order of the list and its
        // length is the count shown. An empty list gives a controller without connectors.
        installPreset("default", [&](sim::ControllerModel& c) {
            c.connectors.clear();
            for (size_t i = 0; i < modes.size(); ++i)
                c.connectors.push_back(sim::newConnector(static_cast<uint8_t>(i), "Port", modes[i]));
        });
    }
    // Reads the model and not the tool's output, so a mode that still waits for the reboot does
    // not appear here.
    std::vector<uint8_t> modesInUse() {
        std::vector<uint8_t> out;
        for (const sim::ConnectorModel& c : model().connectors) out.push_back(c.mode);
        return out;
    }
    // This really restarts the simulated host and applies what is pending, so a check of the state
    // before the reboot has to come first.
    std::vector<uint8_t> modesAfterReboot() {
        std::vector<std::string> notes;
        sim::SimEntityKinds::reboot(host(), notes);
        EXPECT_TRUE(notes.empty());
        return modesInUse();
    }
};

TEST_F(MuxModeRun, GetShowsTheChosenConnectorsInTheirOrder) {
    // In these tests 1 is shown as Internal, 2 as External and 3 as Auto.
    start({1, 3});
    auto all = run({"-AdpGetConnectorMode", "-ConnectorAll", "-a0"});
    EXPECT_EQ(all.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                           "Adapter 0: Connector 0 Mode Internal\n" + "Adapter 0: Connector 1 Mode Auto\n" +
                           exitLine(0));
    EXPECT_EQ(all.exitCode, 0u);
    EXPECT_EQ(sent(kDcmdConnectorGetModes).size(), 1u) << "the block is read once";

    // Written straight into the model, so it is in use at once without a reboot. The list "1,0"
    // then has to come out in the order given, not sorted.
    model().connectors[0].mode = 2;
    auto listed = run({"-AdpGetConnectorMode", "-Connector1,0", "-a0"});
    EXPECT_EQ(listed.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                              "Adapter 0: Connector 1 Mode Auto\n" +
                              "Adapter 0: Connector 0 Mode External\n" + exitLine(0));
}

TEST_F(MuxModeRun, GetStopsAtAConnectorTheControllerDoesNotHave) {
    start({1, 3});
    auto r = run({"-AdpGetConnectorMode", "-Connector0,5", "-a0"});
    // Get prints as it goes, so connector 0 is already shown when 5 fails. Set differs: it checks
    // the whole list before it writes.
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                         "Adapter 0: Connector 0 Mode Internal\n" +
                         "Adapter 0: Failed to Get Connector Mode. \n" + exitLine(1));
    EXPECT_EQ(r.exitCode, 1u);
}

TEST_F(MuxModeRun, AModeByteWithoutANameShowsAsUnknown) {
    // Neither 0 nor 7 has a name. Showing them is no failure and the run ends with 0, though set
    // refuses a connector whose mode is 0.
    start({0, 7});
    auto r = run({"-AdpGetConnectorMode", "-ConnectorAll", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                         "Adapter 0: Connector 0 Mode Unknown\n" + "Adapter 0: Connector 1 Mode Unknown\n" +
                         exitLine(0));
}

TEST_F(MuxModeRun, SetWritesAllConnectorsOnceAndTheyChangeAtReboot) {
    start({1, 3});
    auto r = run({"-AdpSetConnectorMode", "-External", "-Connector1,0", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                         "Adapter 0: Set Connector Mode successful.\n" + kRebootLine + exitLine(0));
    // Two connectors change, yet one command carries both.
    EXPECT_EQ(sent(kDcmdConnectorSetModes).size(), 1u);
    EXPECT_EQ(modesInUse(), (std::vector<uint8_t>{1, 3})) << "until the host restarts";

    // The controller already reports the modes it will use.
    auto shown = run({"-AdpGetConnectorMode", "-ConnectorAll", "-a0"});
    // Get reports External for both while the model still holds 1 and 3, as checked just above.
    EXPECT_NE(shown.out.find("Connector 0 Mode External\nAdapter 0: Connector 1 Mode External\n"),
              std::string::npos)
        << shown.out;
    EXPECT_EQ(modesAfterReboot(), (std::vector<uint8_t>{2, 2}));
}

TEST_F(MuxModeRun, SetOfTheModeAConnectorHasStillWrites) {
    start({3, 1});
    auto r = run({"-AdpSetConnectorMode", "-Auto", "-Connector0", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                         "Adapter 0: Set Connector Mode successful.\n" + kRebootLine + exitLine(0));
    EXPECT_EQ(sent(kDcmdConnectorSetModes).size(), 1u);
    // The write is sent, but the new value equals the one in use, 3, so no change is queued.
    EXPECT_TRUE(host().pending.empty()) << "nothing waits for the reboot";
}

TEST_F(MuxModeRun, ARefusedConnectorWritesNothing) {
    struct Case {
        const char* what;
        const char* connectors;
    } const cases[] = {
        {"a connector without a mode", "-Connector1"},
        {"a connector the adapter does not have", "-Connector0,2"},
        {"a later connector refused: the earlier one is not written either", "-Connector0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Connector 1 gets mode 0 and cannot be set. In the last case connector 0 would be
        // acceptable by itself, which shows that one refusal holds back the whole list. The host
        // is set up anew so that no case inherits changes.
        start({1, 0});
        auto r = run({"-AdpSetConnectorMode", "-External", c.connectors, "-a0"});
        EXPECT_EQ(r.out, clearLine() + "Adapter 0: Total Connector Count is 2\n" +
                             "Adapter 0: Failed to Set Connector Mode.\n" + exitLine(1));
        EXPECT_TRUE(sent(kDcmdConnectorSetModes).empty());
        EXPECT_TRUE(host().pending.empty());
    }
}

TEST_F(MuxModeRun, NoConnectorOrAFailedReadEndsBothCommands) {
    for (const char* command : {"-AdpGetConnectorMode", "-AdpSetConnectorMode"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> words = {command};
        // Set needs the mode word ahead of the connector list; get takes none.
        if (std::string(command) == "-AdpSetConnectorMode") words.push_back("-Auto");
        words.insert(words.end(), {"-ConnectorAll", "-a0"});

        start({});
        auto none = run(words);
        EXPECT_EQ(none.out, clearLine() + "Adapter #0: No Connector is Found.\n" + exitLine(1));

        start({1, 1});
        // The status given here, 3, comes back as the tool's exit code.
        failOnce(kDcmdConnectorGetModes, 0x03);
        auto failed = run(words);
        // rfind() with position 0 matches at the very start or not at all, so the beginning of the
        // output is fixed while the wording of the error description stays open.
        EXPECT_EQ(failed.out.rfind(clearLine() + "Adapter 0: Operation Failed.\n\nFW error description: ", 0),
                  0u)
            << failed.out;
        EXPECT_EQ(failed.exitCode, 3u);
        EXPECT_TRUE(sent(kDcmdConnectorSetModes).empty());
    }
}

// The state file keeps what waits for the reboot from one run to the next,
// and `vxsim reboot` applies it.
TEST(MuxModeProcess, TheNewModeWaitsInTheStateFileForVxsimReboot) {
    // Every step is a process of its own, so whatever carries over from one to the next must be in
    // the state file.
    vxtest::ScopedTempDir dir;
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", dir.file("host.state")}};
    auto vxsim = [&](const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    vxsim({"init", "default"});
    vxsim({"set", "connector", "0/0", "mode=1"});
    vxsim({"set", "connector", "0/1", "mode=1"});
    // This reboot comes before the tool's run, so that both connectors start with mode 1 in use.
    vxsim({"reboot"});

    auto set = vxtest::runTool({"-AdpSetConnectorMode", "-Auto", "-Connector1", "-a0"}, "", env);
    EXPECT_EQ(set.status, 0) << set.out;
    // The reference is controller 0, connector 1, and 3 is Auto. The change is listed as pending
    // while the connector itself still shows mode 1.
    EXPECT_NE(vxsim({"show", "pending"}).find("  ref: 0/1\n  field: mode\n  value: 3\n"), std::string::npos);
    EXPECT_NE(vxsim({"show", "connector"}).find("connector 0/1\n  id: 1\n  name: Port 4 - 7\n  mode: 1\n"),
              std::string::npos);
    vxsim({"reboot"});
    EXPECT_NE(vxsim({"show", "connector"}).find("connector 0/1\n  id: 1\n  name: Port 4 - 7\n  mode: 3\n"),
              std::string::npos);
}

}  // namespace
