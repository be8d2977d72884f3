// Controller management for commands on the simulated host: discovery once,
// lazy numbering in PCI order, one command-processor controller per selected
// adapter, records in order, failures, the count commands and the controller
// count.
#include "CpMgmt/CpControllerMgmt.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CpMgmt/CpController.h"
#include "core/LastStatus.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerFactory.h"
#include "ctrl/WindowsControllerMgmt.h"
#include "ctrl/WindowsCtrlId.h"
#include "parsers/AdapterInfo/AdpCountParser.h"
#include "tests/CpMgmt/CpControllerSupport.h"

namespace {

using cptest::console;
using cptest::hostWith;
using cptest::TestRecord;

constexpr uint16_t kCmd = 200;
constexpr uint8_t kAll = ParsedObject::kAllAdapters;

// Stands in for a controller's command run: logs "cmd@adapter:bus" and
// answers the result scripted for its adapter.
std::vector<std::string> gLog;
std::map<int, uint32_t> gResults;
uint32_t gStatusLeft = 0;

class ScriptedCpController : public CpController {
public:
    using CpController::CpController;
    uint32_t execute() override {
        auto* id = static_cast<WindowsCtrlId*>(getController()->getControllerId());
        const int adapter = getRecord()->getAdapterNumber();
        gLog.push_back(std::to_string(getRecord()->getCommandId()) + "@" + std::to_string(adapter) + ":" +
                       std::to_string(id->getPciLocation() >> 8));
        if (gStatusLeft != 0) setLastStatus(gStatusLeft);
        auto it = gResults.find(adapter);
        return it == gResults.end() ? 0 : it->second;
    }
};

CpController* makeScripted(Controller* controller, ParsedObject* record) {
    return new ScriptedCpController(controller, record);
}

class CpControllerMgmtRun : public ::testing::Test {
protected:
    void SetUp() override {
        cptest::captureConsole();
        mgmt = CpControllerMgmt::getInstance();  // registers the real creators first
        CpControllerFactory::getInstance()->registerCreator(kCtrlTypeKorSasHwr,
                                                            makeCBFunctor2wRet(&makeScripted));
        gLog.clear();
        gResults.clear();
        gStatusLeft = 0;
        takeLastStatus();
    }
    void TearDown() override { cptest::releaseConsole(); }

    uint32_t run(std::vector<ParsedObject*> records) {
        auto* list = new ArrayList<ParsedObject*>(4);
        for (ParsedObject* r : records) list->add(r);
        testing::internal::CaptureStdout();
        const uint32_t result = mgmt->process(list);
        direct = testing::internal::GetCapturedStdout();
        return result;
    }
    static ParsedObject* rec(uint8_t adapter, uint16_t cmd = kCmd) { return new TestRecord(cmd, adapter); }

    CpControllerMgmt* mgmt = nullptr;
    std::string direct;  // printed straight to standard output
};

TEST_F(CpControllerMgmtRun, NumbersControllersInPciOrder) {
    sim::SimHost::instance().install(hostWith({4, 2, 3}));
    EXPECT_EQ(run({rec(2), rec(0)}), 0u);
    EXPECT_EQ(gLog, (std::vector<std::string>{"200@2:4", "200@0:2"}));
    EXPECT_EQ(console(), "");
}

// Makes no controller for the identifier at PCI bus 2.
Controller* createUnlessBusTwo(ControllerId* id) {
    if (static_cast<WindowsCtrlId*>(id)->getPciLocation() >> 8 == 2) return nullptr;
    return KorSasHwrController::create(id);
}

TEST_F(CpControllerMgmtRun, IdentifierWithoutControllerKeepsNoNumber) {
    sim::SimHost::instance().install(hostWith({4, 2, 3}));
    WindowsControllerMgmt::getInstance(255);  // its classes first, then the test's creator
    ControllerFactory::getInstance()->registerCreator(kCtrlTypeKorSasHwr,
                                                      makeCBFunctor1wRet(&createUnlessBusTwo));
    EXPECT_EQ(run({rec(0), rec(1), rec(2)}), 0xFFFFFFFFu);
    EXPECT_EQ(gLog, (std::vector<std::string>{"200@0:3", "200@1:4"}));
    EXPECT_EQ(console(), "Failed to get CpController object.\n");
    ControllerFactory::getInstance()->registerCreator(kCtrlTypeKorSasHwr,
                                                      makeCBFunctor1wRet(&KorSasHwrController::create));
}

TEST_F(CpControllerMgmtRun, AdapterNotPresent) {
    sim::SimHost::instance().install(hostWith({4, 2}));
    EXPECT_EQ(run({rec(0), rec(5)}), 0xFFFFFFFFu);
    EXPECT_EQ(gLog, (std::vector<std::string>{"200@0:2"}));
    EXPECT_EQ(console(), "User specified controller is not present.\nFailed to get CpController object.\n");

    // Adapter 1 numbers both; for adapter 5 no unnumbered identifier is left.
    gLog.clear();
    console().clear();
    EXPECT_EQ(run({rec(1), rec(5)}), 0xFFFFFFFFu);
    EXPECT_EQ(gLog, (std::vector<std::string>{"200@1:4"}));
    EXPECT_EQ(console(), "Failed to get CpController object.\n");
}

TEST_F(CpControllerMgmtRun, FirstFailureEndsOnlyItsRecord) {
    sim::SimHost::instance().install(hostWith({1, 2, 3}));
    gResults[1] = 7;
    // All adapters: the third is not run; the next record runs and its result
    // is the run's result.
    EXPECT_EQ(run({rec(kAll), rec(2)}), 0u);
    EXPECT_EQ(gLog, (std::vector<std::string>{"200@0:1", "200@1:2", "200@2:3"}));
}

TEST_F(CpControllerMgmtRun, DriveCountsRunOnEveryAdapterAndLeaveNoStatus) {
    sim::SimHost::instance().install(hostWith({1, 2, 3}));
    gResults = {{0, 4}, {1, 0}, {2, 3}};
    gStatusLeft = 0x0201000C;  // a tolerated firmware failure along the way
    for (uint16_t cmd : {26, 35}) {
        gLog.clear();
        EXPECT_EQ(run({rec(kAll, cmd)}), 3u) << cmd;
        EXPECT_EQ(gLog.size(), 3u) << cmd;
        EXPECT_EQ(takeLastStatus(), 0u) << cmd;
    }
}

TEST_F(CpControllerMgmtRun, NoControllerFound) {
    sim::SimHost::instance().install(hostWith({}));
    EXPECT_EQ(run({rec(0)}), 0xFFFFFFFFu);
    EXPECT_EQ(direct, "ERROR:Could not detect controller.\n");
    EXPECT_EQ(console(), "Failed to get ControllerId List.\nFailed to get CpController object.\n");

    console().clear();
    EXPECT_EQ(run({rec(kAll)}), 0xFFFFFFFFu);
    EXPECT_EQ(console(), "");
    EXPECT_EQ(direct, "");
    EXPECT_TRUE(gLog.empty());
}

TEST_F(CpControllerMgmtRun, VersionAndHelpRunWithoutController) {
    // Nothing found, an absent adapter, and no unnumbered identifier left.
    sim::SimHost::instance().install(hostWith({}));
    for (uint16_t cmd = 1; cmd <= 4; ++cmd) {
        ParsedObject* r = rec(0, cmd);
        CpController* cp = mgmt->getCpController(r);
        ASSERT_NE(cp, nullptr) << cmd;
        EXPECT_EQ(cp->getController(), nullptr);
        delete cp;
    }
    run({});  // end of run: forget the discovery

    sim::SimHost::instance().install(hostWith({4, 2}));
    CpController* first = mgmt->getCpController(rec(1));  // numbers both
    ASSERT_NE(first, nullptr);
    for (uint8_t adapter : {5, 9}) {
        CpController* cp = mgmt->getCpController(rec(adapter, 2));
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->getController(), nullptr);
        delete cp;
    }
    delete first;
    EXPECT_EQ(console(), "");
    run({});
}

TEST_F(CpControllerMgmtRun, ControllerCountCountsUsableControllers) {
    struct Case {
        std::vector<uint8_t> buses;
        uint32_t count;
    };
    for (const Case& c : {Case{{}, 0}, Case{{3}, 1}, Case{{4, 2}, 2}}) {
        sim::HostState s;
        for (uint8_t bus : c.buses) {
            s.controllers.push_back(
                sim::SimPresets::makeController(static_cast<unsigned>(s.controllers.size()), bus, 0, 0));
            s.adapters.push_back(sim::SimAdapters::forController(s.controllers.back()));
        }
        sim::SimHost::instance().install(s);
        console().clear();
        setLastStatus(0x0201000C);  // left by an earlier, tolerated failure
        EXPECT_EQ(run({new AdpCountParsedObject(6)}), c.count);
        EXPECT_EQ(console(), "\nController Count: " + std::to_string(c.count) + ".\n");
        EXPECT_EQ(takeLastStatus(), 0u);
        EXPECT_TRUE(gLog.empty());  // nothing runs on the controllers
    }

    // A controller no command-processor controller can be made for is not usable.
    CpControllerFactory::getInstance()->registerCreator(kCtrlTypeKorSasHwr, CpControllerCreator());
    sim::SimHost::instance().install(hostWith({3}));
    EXPECT_EQ(run({new AdpCountParsedObject(6)}), 0u);
}

}  // namespace
