// Controller discovery on the simulated host: the device enumeration walk,
// the inquiry-data walk, hardware-id parsing, identifier ordering by PCI
// location, and the controller classes made for the identifiers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerFactory.h"
#include "ctrl/ControllerTypeList.h"
#include "ctrl/GenDeviceId.h"
#include "ctrl/GenScsiDevMgr.h"
#include "ctrl/ScsiControllerId.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/WindowsControllerMgmt.h"
#include "ctrl/WindowsCtrlId.h"
#include "ctrl/DriverCbxDPParams.h"
#include "platform/VxSetupApi.h"
#include "sim/os/SimAdapters.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "support/TestSupport.h"

namespace {

using sim::AdapterModel;
using sim::HostState;
using sim::SimAdapters;
using sim::SimHost;
using sim::SimPresets;

// Plain copies of what one enumeration gave, kept so that the identifiers themselves can be
// deleted before the checks run.
struct Found {
    std::vector<std::string> paths;
    std::vector<uint16_t> flags;
    std::string out;  // what went straight to standard output
};

// Deletes the identifiers and then the list, which does not free what it points to. A null list is
// accepted, since the walk may leave the pointer unset.
void deleteAll(ArrayList<ScsiControllerId*>* list) {
    for (uint8_t i = 0; list && i < list->getCount(); ++i) delete list->get(i);
    delete list;
}

// Installs the state, runs the walk and copies its results. The walk must return 0 even when
// single adapters fail, because such failures show only in the printed text and in the missing
// paths.
Found enumerate(const HostState& state) {
    SimHost::instance().install(state);
    testing::internal::CaptureStdout();
    ArrayList<ScsiControllerId*>* list = nullptr;
    EXPECT_EQ(GenScsiDevMgrWin::getInstance()->getScsiControllers(&list), 0u);
    Found f;
    // Capturing ends right after the walk, so the text holds only what the walk printed.
    f.out = testing::internal::GetCapturedStdout();
    for (uint8_t i = 0; list && i < list->getCount(); ++i) {
        string path;
        f.paths.push_back(list->get(i)->getDevicePath(path).c_str());
        f.flags.push_back(list->get(i)->getFlag());
    }
    deleteAll(list);
    return f;
}

// Makes one controller per bus together with the adapter that exposes it, in the same order, so
// adapters[i] belongs to controllers[i] until a test inserts others. For example {3, 4} gives
// controller 0 on bus 3 and controller 1 on bus 4.
HostState withControllers(std::initializer_list<uint8_t> buses) {
    HostState s;
    unsigned index = 0;
    for (uint8_t bus : buses) {
        s.controllers.push_back(SimPresets::makeController(index++, bus, 0, 0));
        s.adapters.push_back(SimAdapters::forController(s.controllers.back()));
    }
    return s;
}

TEST(ScsiControllerIdWin, ParsesHardwareIds) {
    struct Case {
        const char* text;
        uint16_t vendor, device, subDevice, subVendor;
    };
    // A number ends at the first character that is not a hex digit: "12G4" gives 0x12, and parsing
    // still goes on to the device id. The eight SUBSYS digits split into sub-device ABCD and
    // sub-vendor 1000. Whatever the text does not reach stays 0.
    const Case cases[] = {
        {"PCI\\VEN_1000&DEV_0079&SUBSYS_ABCD1000&REV_04", 0x1000, 0x0079, 0xABCD, 0x1000},
        {"PCI\\VEN_1000&DEV_0079&SUBSYS_ABCD", 0x1000, 0x0079, 0xABCD, 0},
        {"PCI\\VEN_1000&DEV_0079", 0x1000, 0x0079, 0, 0},
        {"PCI\\VEN_10", 0x10, 0, 0, 0},
        {"PCI\\VEN_12G4&DEV_00A0", 0x12, 0x00A0, 0, 0},
        {"ABCD", 0xABCD, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"_", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScsiControllerIdWin id(c.text, "port", 0);
        EXPECT_EQ(id.getVendorId(), c.vendor) << c.text;
        EXPECT_EQ(id.getDeviceId(), c.device) << c.text;
        EXPECT_EQ(id.getSubDeviceId(), c.subDevice) << c.text;
        EXPECT_EQ(id.getSubVendorId(), c.subVendor) << c.text;
    }
}

TEST(GenScsiDevMgr, KeepsOnlyPortsThatListTheControllerPseudoDevice) {
    HostState s = withControllers({3});
    // Entries are path, target and LUN. This port lists two pseudo devices, so it yields two
    // identifiers with the same path, told apart by their flags 0 and 1.
    s.adapters[0].inquiry = {{0, 0, 0}, {1, 64, 0}, {3, 3, 0}};  // both pseudo records
    s.adapters.push_back(SimAdapters::plain(0, 3));              // path 0 only
    // An adapter without a port path adds no identifier and prints nothing.
    AdapterModel noPort = SimAdapters::plain(1, 1);
    noPort.portPath.clear();
    s.adapters.push_back(noPort);

    Found f = enumerate(s);
    ASSERT_EQ(f.paths.size(), 2u);
    EXPECT_EQ(f.paths[0], s.controllers[0].devicePath);
    EXPECT_EQ(f.paths[1], s.controllers[0].devicePath);
    EXPECT_EQ(f.flags, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(f.out, "");  // the walk ends on ERROR_NO_MORE_ITEMS without a word
}

TEST(GenScsiDevMgr, WalksEveryAdapterAndReportsOnesWithoutHardwareId) {
    HostState s = withControllers({3, 4});
    // The plain adapter goes between the two controllers, which moves the second controller's
    // adapter to index 2.
    s.adapters.insert(s.adapters.begin() + 1, SimAdapters::plain(0, 2));
    s.adapters[2].hasHardwareId = false;  // the second controller
    Found f = enumerate(s);
    // The adapter without hardware id is still examined (with empty PCI ids).
    EXPECT_EQ(f.paths, (std::vector<std::string>{s.controllers[0].devicePath, s.controllers[1].devicePath}));
    // One adapter lacks the hardware id, yet the message is expected twice.
    EXPECT_EQ(f.out, "No Hardware ID, may be a legacy device!\nNo Hardware ID, may be a legacy device!\n");
}

TEST(GenScsiDevMgr, ReportsAPortThatCannotBeOpenedAndGoesOn) {
    HostState s = withControllers({3, 4});
    // Only controller 0 refuses to open. Its error number must appear in the printed line, and the
    // walk must still reach controller 1.
    sim::Fault open;
    open.kind = sim::FaultKind::DeviceOpen;
    open.controller = 0;
    open.error = 5;
    s.addFault(open);
    Found f = enumerate(s);
    EXPECT_EQ(f.paths, (std::vector<std::string>{s.controllers[1].devicePath}));
    EXPECT_EQ(f.out, "CreateFile failed with error: 5\n");
}

TEST(GenScsiDevMgr, InquiryWalkStaysInsideTheReturnedBlock) {
    // One bus claiming 200 units whose first record points past the block,
    // then a well-formed block whose second record's offset points outside.
    std::vector<uint8_t> bad = {1, 0, 0, 0, 200, 7, 0, 0, 0xF0, 0x00, 0, 0};
    ArrayList<ScsiControllerId*> list(4);
    // The block is 12 bytes long and its record offset is 240, so nothing may be read whatever the
    // unit count says.
    GenScsiDevMgrWin::collectControllers(bad.data(), static_cast<uint32_t>(bad.size()), "hw", "p", &list);
    EXPECT_EQ(list.getCount(), 0);

    AdapterModel a = SimAdapters::plain(0, 0);
    a.inquiry = {{1, 64, 0}, {1, 65, 0}};  // bus 1 holds both
    std::vector<uint8_t> data = SimAdapters::inquiryData(a);
    // The block starts with a 4-byte header and one 8-byte entry per bus, whose record offset sits
    // 4 bytes in, so bus 1's offset is at byte 16. Reading a single byte is enough while that
    // offset stays below 256.
    const uint32_t first = data[4 + 8 + 4];  // bus 1's first record
    std::memset(&data[first + 8], 0xFF, 4);  // its link points far outside
    // The link fills bytes 8 to 11 of a record, so a length of first + 11 ends one byte before the
    // record's fixed part is complete.
    GenScsiDevMgrWin::collectControllers(data.data(), first + 11, "hw", "p", &list);
    EXPECT_EQ(list.getCount(), 0);  // the record is cut short: not read
    // With the full length the first record is readable and is collected before its link is
    // followed; the link then leads outside and ends the walk.
    GenScsiDevMgrWin::collectControllers(data.data(), static_cast<uint32_t>(data.size()), "hw", "p", &list);
    EXPECT_EQ(list.getCount(), 1);  // the first record only
    for (uint8_t i = 0; i < list.getCount(); ++i) delete list.get(i);
}

// The process exits instead of returning an error, so the call runs inside a death test, whose
// child process does the exiting while the test program carries on. The empty pattern accepts
// whatever is written to standard error.
TEST(GenScsiDevMgr, FailingClassSetEndsTheProcess) {
    HostState s = withControllers({3});
    sim::Fault f;
    f.kind = sim::FaultKind::SetupClassSet;
    f.error = 87;
    s.addFault(f);
    SimHost::instance().install(s);
    EXPECT_EXIT(
        {
            ArrayList<ScsiControllerId*>* list = nullptr;
            GenScsiDevMgrWin::getInstance()->getScsiControllers(&list);
        },
        testing::ExitedWithCode(1), "");
}

TEST(WindowsControllerMgmt, ListsIdentifiersInPciOrderWithUnreadableOnesLast) {
    // The controllers are numbered as listed: 0 on bus 4, 1 on bus 9 and 2 on bus 2. With
    // controller 1 unreadable the expected order is 2, 0, 1.
    HostState s = withControllers({4, 9, 2});
    sim::Fault pci;  // controller 1 cannot answer the PCI information
    pci.kind = sim::FaultKind::DeviceCall;
    // The fault has to last, since the PCI information is asked for while listing and once more
    // through getPciInfo near the end.
    pci.remaining = sim::Fault::kAlways;
    pci.controller = 1;
    pci.error = 31;
    s.addFault(pci);
    SimHost::instance().install(s);

    ControllerMgmt* mgmt = WindowsControllerMgmt::getInstance(255);
    ArrayList<ControllerId*>* ids = mgmt->getControllerIdList();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->getCount(), 3);
    std::vector<std::string> paths;
    for (uint8_t i = 0; i < 3; ++i) {
        auto* id = static_cast<WindowsCtrlId*>(ids->get(i));
        string p;
        paths.push_back(id->getDevicePath(p).c_str());
        EXPECT_EQ(id->getAdapterNumber(), 255);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{s.controllers[2].devicePath, s.controllers[0].devicePath,
                                               s.controllers[1].devicePath}));
    // The bus number is the high byte, so bus 2 gives 0x0200 and sorts before bus 4. A controller
    // that cannot answer gets 0xFFFF, which puts it last.
    EXPECT_EQ(static_cast<WindowsCtrlId*>(ids->get(0))->getPciLocation(), 0x0200);
    EXPECT_EQ(static_cast<WindowsCtrlId*>(ids->get(2))->getPciLocation(), 0xFFFF);

    // Whatever its PCI ids, every identifier becomes a SAS hardware-RAID
    // controller reached through the driver's data provider only.
    ArrayList<Controller*>* controllers = mgmt->getControllers(ids);
    ASSERT_NE(controllers, nullptr);
    ASSERT_EQ(controllers->getCount(), 3);
    Controller* c = controllers->get(0);
    EXPECT_EQ(c->getType(), kCtrlTypeKorSasHwr);
    // The controller keeps the very identifier from the list, not a copy, so the identifiers must
    // live until the controllers are released.
    EXPECT_EQ(c->getControllerId(), ids->get(0));
    uint8_t info[112] = {};
    EXPECT_EQ(c->getPciInfo(info), 0);
    EXPECT_EQ(info[0], 2);  // bus 2
    DriverCbxDPParams pciInfo(kDriverGetPciInfo, 0, 0, 0, info, sizeof info, 0, 0);
    EXPECT_EQ(c->execute(&pciInfo), 0u);
    // Executing the parameters ties them to the controller's identifier; the caller never set one.
    EXPECT_EQ(pciInfo.getControllerId(), ids->get(0));
    // The last controller is the one with the lasting fault, and here 255 means failure where 0
    // meant success.
    EXPECT_EQ(controllers->get(2)->getPciInfo(info), 255);

    // Controllers are released before the identifiers they point to are deleted.
    for (uint8_t i = 0; i < controllers->getCount(); ++i) controllers->get(i)->release();
    delete controllers;
    for (uint8_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
    delete ids;
}

TEST(WindowsControllerMgmt, SupportedIdsAreRegisteredOnceAndTheirLossEndsListing) {
    SimHost::instance().install(withControllers({3}));
    WindowsControllerMgmt::getInstance(255);
    registerControllerClasses();  // a second registration changes nothing
    ArrayList<VxVendorDeviceId*>* supported = ControllerMgmt::getSupportedIds();
    ASSERT_NE(supported, nullptr);
    // The count is still 14 after the second registration, so no entry was added twice.
    ASSERT_EQ(supported->getCount(), 14);
    EXPECT_EQ(supported->get(0)->vendorId, 0x1028u);
    EXPECT_EQ(supported->get(13)->deviceId, 0x005Fu);

    ControllerMgmt::deleteVendorDeviceIds();
    EXPECT_EQ(ControllerMgmt::getSupportedIds(), nullptr);
    // A controller is still installed, but without the table of supported ids the listing returns
    // null, and asking for the instance again does not restore it.
    EXPECT_EQ(WindowsControllerMgmt::getInstance(255)->getControllerIdList(), nullptr);
}

TEST(ControllerClasses, TypesNamesAndMatching) {
    WindowsCtrlId id(0x1000, 0x005D, 0x1000, 0x9A00, "p");
    KorSasHwrController c(&id);
    ControllerTypeList* types = c.getTypeList();
    std::vector<uint16_t> got;
    for (uint16_t i = 0; i < types->getCount(); ++i) got.push_back(types->get(i));
    EXPECT_EQ(got, (std::vector<uint16_t>{0, 1, 4, 2, 5, 10, 11, 7}));
    // Index 8 is one past the last of the eight types, and reading there gives 255.
    EXPECT_EQ(types->get(8), 255);
    string vendor;
    EXPECT_STREQ(c.getVendorName(vendor).c_str(), "Kor");
    EXPECT_STREQ(c.getName()->c_str(), "Kor Sas Controller");
    EXPECT_FALSE(c.getAdapterNumberOffset());

    ControllerTypeList wanted(4);
    wanted.add(4);
    wanted.add(5);
    // Types 4 and 5 both match, and 4 comes first in both lists, yet the result is 5: a later
    // match replaces an earlier one. With no match the result is 255.
    EXPECT_EQ(c.findMatchingType(&wanted), 5);
    ControllerTypeList other(4);
    other.add(3);
    EXPECT_EQ(c.findMatchingType(&other), 255);

    // Without providers every command fails, quietly.
    uint8_t block[112] = {};
    DriverCbxDPParams params(kDriverGetPciInfo, 0, 0, 0, block, sizeof block, 0, 0);
    EXPECT_EQ(c.execute(&params), 0xFFFFFFFFu);

    BzUt2Controller library(&id);
    got.clear();
    for (uint16_t i = 0; i < library.getTypeList()->getCount(); ++i)
        got.push_back(library.getTypeList()->get(i));
    EXPECT_EQ(got, (std::vector<uint16_t>{0, 1, 14}));
    EXPECT_STREQ(library.getName()->c_str(), "Brinvex Ut2 Controller");

    // The factory answers null for a type it cannot make, so callers have to check.
    EXPECT_EQ(ControllerFactory::getInstance()->create(3, &id), nullptr);
}

}  // namespace

namespace {

// Returns the devices as port:bus:target:lun text and deletes each one after copying it, leaving
// the caller nothing to free. Finding no device is still success, with an empty result.
std::vector<std::string> devicesOfType(uint8_t type) {
    ArrayList<GenDeviceId*>* list = nullptr;
    EXPECT_EQ(GenScsiDevMgrWin::getInstance()->findDevicesByType(type, &list), 0u);
    std::vector<std::string> found;
    for (uint8_t i = 0; list && i < list->getCount(); ++i) {
        auto* d = static_cast<GenDeviceIdWin*>(list->get(i));
        found.push_back(std::to_string(d->port) + ":" + std::to_string(d->bus) + ":" +
                        std::to_string(d->targetId) + ":" + std::to_string(d->lun));
        delete d;
    }
    delete list;
    return found;
}

TEST(GenScsiDevMgr, FindsDevicesByTypeThroughTheDeviceMap) {
    HostState s;
    SimPresets::build("default", s);  // a controller's port, then a plain one
    SimHost::instance().install(s);
    // Types are SCSI peripheral types: 0 is a disk and 3 a processor device. The controller's
    // pseudo device is the single type 3 entry, at bus 1, target 64, on port 0.
    EXPECT_EQ(devicesOfType(0), (std::vector<std::string>{"0:0:0:0", "0:0:1:0", "1:0:0:0", "1:0:1:0"}));
    EXPECT_EQ(devicesOfType(3), (std::vector<std::string>{"0:1:64:0"}));
    EXPECT_TRUE(devicesOfType(5).empty());
}

TEST(GenScsiDevMgr, PassThroughFailuresComeBackAsErrors) {
    HostState s;
    SimPresets::build("default", s);
    SimHost::instance().install(s);
    uint8_t data[36] = {};
    uint8_t sense[8];
    // Filled with a nonzero pattern so that the zero expected later can only come from the call
    // writing the sense data back.
    std::memset(sense, 0xAA, sizeof sense);
    ScsiRequest request;
    request.cdbLength = 6;
    request.cdb[0] = 0x12;
    request.dataLength = sizeof data;
    request.data = data;
    request.direction = ScsiRequest::kFromDevice;
    request.senseLength = sizeof sense;
    request.sense = sense;
    GenScsiDevMgr* mgr = GenScsiDevMgrWin::getInstance();
    // No device has been set in the request yet, which fails with all bits set instead of a system
    // error number.
    EXPECT_EQ(mgr->executeScsi(&request), 0xFFFFFFFFu);  // no device

    // Port 0 exists but has no target 9, so the port opens and the request itself fails; a missing
    // port, tried next, already fails at opening with error 2.
    GenDeviceIdWin absent(0, 0, 9, 0);
    request.device = &absent;
    EXPECT_EQ(mgr->executeScsi(&request), 55u);
    EXPECT_EQ(sense[0], 0);  // the block's sense area came back

    GenDeviceIdWin noPort(7, 0, 0, 0);
    request.device = &noPort;
    EXPECT_EQ(mgr->executeScsi(&request), 2u);

    GenDeviceIdWin disk(1, 0, 1, 0);
    request.device = &disk;
    EXPECT_EQ(mgr->executeScsi(&request), 0u);
    // Standard inquiry data holds the vendor name from byte 8, so this shows that the device's
    // answer reached the caller's buffer.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data + 8), 5), "VXSIM");
}

}  // namespace
