// The storage-library bridge over the simulated host's built-in library:
// initialization, the controller list, and packets of the library kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VxPrint.h"
#include "ctrl/BzUt2ControllerMgmt.h"
#include "ctrl/BzUt2CtrlId.h"
#include "ctrl/BzUt2DataProvider.h"
#include "ctrl/Controller.h"
#include "ctrl/OsServices.h"
#include "platform/VxSystem.h"
#include "sim/os/SimClock.h"
#include "sim/SimHost.h"
#include "sim/os/SimLibrary.h"
#include "sim/os/SimSystem.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::HostState;
using sim::SimHost;
using sim::SimLibrary;

// Gathers everything the printer sends to its console sink, so a test can compare the whole text
// and notice one message too many as well as one missing.
std::string gConsole;
void capture(const char* data, size_t size, void*) { gConsole.append(data, size); }

// The simulated library, the printer and the data provider are shared instances that outlive a
// single test, so the fixture clears the library and the printer before each one. Every test calls
// installLibrary first and only then asks for the controller management.
class BzUt2Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        SimLibrary::instance().reset();
        OsVxPrint::getInstance()->reset();
        OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);
        OsVxPrint::getInstance()->setConsoleSink(&capture, nullptr);
        // Emptied after the sink is attached, so the text a test checks holds only what was
        // printed after this point.
        gConsole.clear();
    }
    // Detaches the sink so that printing done after the test no longer lands in gConsole.
    void TearDown() override { OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr); }

    // Starts from the default preset and replaces only its library part. The ids and the presence
    // flag are separate, so a test can describe an absent library that still has ids configured.
    static void installLibrary(std::vector<uint32_t> ids, bool present = true) {
        HostState s;
        sim::SimPresets::build("default", s);
        s.library.present = present;
        s.library.controllerIds = std::move(ids);
        SimHost::instance().install(s);
    }
};

// Sends one packet through a controller and returns its status. presetId is what the sender writes
// into the packet: a controller packet leaves with the controller's own library id instead, while
// a packet of another type keeps presetId. The packet lives on this stack frame, which is enough
// because execute is finished with it on return.
uint32_t sendController(Controller* c, uint8_t type, uint32_t presetId) {
    BzUt2Packet packet;
    packet.commandType = type;
    packet.command = 1;
    packet.controllerId = presetId;
    BzUt2DpParams params(&packet);
    return c->execute(&params);
}

TEST_F(BzUt2Bridge, ListsTheLibraryControllersAndAddressesEachOneItself) {
    installLibrary({5, 9});
    ControllerMgmt* mgmt = BzUt2ControllerMgmt::getInstance(0);
    ArrayList<ControllerId*>* ids = mgmt->getControllerIdList();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->getCount(), 2);
    EXPECT_EQ(static_cast<BzUt2CtrlId*>(ids->get(0))->getLibraryId(), 5u);
    EXPECT_EQ(static_cast<BzUt2CtrlId*>(ids->get(1))->getLibraryId(), 9u);
    // The adapter number is 255 although the library id is 9: the two are separate, and commands
    // are addressed by the library id.
    EXPECT_EQ(ids->get(1)->getAdapterNumber(), 255);
    EXPECT_TRUE(BzUt2DataProvider::getInstance()->isInitialized());
    // Fetching the list has by now initialized the library, and that must have started the sockets
    // exactly once.
    EXPECT_EQ(SimLibrary::instance().socketsStarted(), 1);

    ArrayList<Controller*>* controllers = mgmt->getControllers(ids);
    ASSERT_EQ(controllers->getCount(), 2);
    EXPECT_EQ(controllers->get(0)->getType(), kCtrlTypeBzUt2);

    // Each controller's commands reach that controller (whose host has no
    // host-cache driver); other packets keep the id their sender gave.
    EXPECT_EQ(sendController(controllers->get(1), kBzUt2TypeController, 0), kQsxDriverNotLoaded);
    // The second controller was used before the first, so the recorded ids must read 9 and then 5.
    // A bridge that stuck to one id, or counted upwards, would fail the checks below.
    EXPECT_EQ(sendController(controllers->get(0), kBzUt2TypeController, 0), kQsxDriverNotLoaded);
    EXPECT_EQ(sendController(controllers->get(1), 7, 1234), SimLibrary::kUnknownCommand);
    const auto& packets = SimLibrary::instance().packets();
    ASSERT_EQ(packets.size(), 5u);  // initialization, list, three commands
    EXPECT_EQ(packets[0].type, 0);
    EXPECT_EQ(packets[0].command, 0);
    EXPECT_EQ(packets[1].command, 10);
    EXPECT_EQ(packets[2].controllerId, 9u);
    EXPECT_EQ(packets[3].controllerId, 5u);
    EXPECT_EQ(packets[4].controllerId, 1234u);

    // The lists hold plain pointers, so the elements go before the lists. Each controller is
    // released before its identifier is deleted, because it still refers to that identifier.
    for (uint8_t i = 0; i < 2; ++i) {
        controllers->get(i)->release();
        delete ids->get(i);
    }
    delete controllers;
    delete ids;
    EXPECT_EQ(gConsole, "");
}

TEST_F(BzUt2Bridge, AbsentLibraryFindsNoControllerAndSaysSoOnce) {
    installLibrary({5, 9}, false);
    EXPECT_EQ(BzUt2ControllerMgmt::getInstance(0)->getControllerIdList(), nullptr);
    // Comparing the full text, not searching in it, is what proves that the message came only
    // once.
    EXPECT_EQ(gConsole, "\n Internal Error. \n");
    EXPECT_FALSE(BzUt2DataProvider::getInstance()->isInitialized());
    EXPECT_TRUE(SimLibrary::instance().packets().empty());

    // With no list there is nothing to make a controller from, so one is built by hand and given
    // the provider. The identifier is declared first and therefore outlives the controller that
    // points to it.
    BzUt2CtrlId id(5);
    BzUt2Controller c(&id);
    c.addDataProvider(BzUt2DataProvider::getInstance());
    EXPECT_EQ(sendController(&c, kBzUt2TypeController, 0), 0xFFFFFFFFu);
}

// An empty library gives the same null result as an absent one; only the silent console tells the
// two apart.
TEST_F(BzUt2Bridge, LibraryWithoutControllersListsNoneQuietly) {
    installLibrary({});
    EXPECT_EQ(BzUt2ControllerMgmt::getInstance(0)->getControllerIdList(), nullptr);
    EXPECT_EQ(gConsole, "");
}

}  // namespace

namespace {

TEST_F(BzUt2Bridge, OsServicesAroundTheLibrary) {
    installLibrary({5});
    // The fixture does not reset the simulated system, so events left by other tests are cleared
    // here before they are counted.
    sim::SimSystem::instance().reset();
    OsServices* os = WinOsServices::getInstance();

    struct Case {
        uint32_t level;
        uint32_t eventId;
        const char* text;
        uint16_t type;
        std::vector<std::string> strings;
    };
    // The text is split at each bar and ends at the first empty piece, so "a|b||c" gives a and b,
    // and at most ten strings are kept, so the eleventh is dropped. The case that reports nothing
    // must stay last, because the loop below pairs event i with case i.
    const Case cases[] = {
        {0, 1, "one", EVENTLOG_INFORMATION_TYPE, {"one"}},
        {3, 2, "a|b||c", EVENTLOG_ERROR_TYPE, {"a", "b"}},
        {5,
         3,
         "1|2|3|4|5|6|7|8|9|10|11",
         EVENTLOG_WARNING_TYPE,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {2, 0xFFFFFFFF, "never", 0, {}},
    };
    for (const Case& c : cases) os->reportEvent(c.level, c.eventId, c.text);
    const auto& events = sim::SimSystem::instance().events();
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].source, "QX_MONITOR");
        EXPECT_EQ(events[i].eventId, cases[i].eventId);
        EXPECT_EQ(events[i].type, cases[i].type);
        EXPECT_EQ(events[i].strings, cases[i].strings);
    }

    string dir;
    os->getModuleDirectory(&dir, "");
    EXPECT_STREQ(dir.c_str(), "C:\\Program Files\\vexaro");
    os->getModuleDirectory(&dir, "brinvexut-2");
    EXPECT_STREQ(dir.c_str(), "C:\\Windows\\System32");
    // The same string is reused, so this also shows that an unknown module clears the earlier
    // path.
    os->getModuleDirectory(&dir, "other");
    EXPECT_STREQ(dir.c_str(), "");

    sim::SimClock::instance().pin(1000000);
    os->sleepSeconds(3);
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1003000);

    uint32_t address = 0;
    EXPECT_EQ(os->getLocalAddress(&address), 0u);
    EXPECT_EQ(address, sim::SimSystem::instance().hostAddress);
    sim::SimSystem::instance().hostAddress = 0;  // the name does not resolve
    EXPECT_EQ(os->getLocalAddress(&address), 0u);
    EXPECT_EQ(address, 0x0100007Fu);
    sim::SimSystem::instance().hostName.clear();  // nor can it be read
    EXPECT_EQ(os->getLocalAddress(&address), 0xFFFFFFFFu);

    string value;
    setenv("VX_OS_SERVICES_TEST", "on duty", 1);
    os->getEnvironmentVariable(&value, "VX_OS_SERVICES_TEST");
    EXPECT_STREQ(value.c_str(), "on duty");
    unsetenv("VX_OS_SERVICES_TEST");
    // The string still holds "on duty" here; reading an unset variable must empty it.
    os->getEnvironmentVariable(&value, "VX_OS_SERVICES_TEST");
    EXPECT_STREQ(value.c_str(), "");
}

}  // namespace
