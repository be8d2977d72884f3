// The drive report texts on the simulated controller: the identity text of
// drives of each kind and place, the size-and-state and security-and-link
// texts of a SAS, a SATA and a bridged, secured drive, the empty texts of a
// drive that cannot be read, and a drive the pass-through frame cannot name
// (its report reads nothing through the frame and shows none of their data).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/ProgramState.h"
#include "core/NumberFormat.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "sim/SimHost.h"

namespace {

constexpr uint8_t kFrameDrivePassThrough = 4;

class PdReportTest : public vxtest::RaidTest {
protected:
    // The default host, each drive with values of its own in what the
    // reports show, and the controller's optional report lines chosen here.
    void startWith(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        startPreset("default", [&](sim::ControllerModel& c) {
            c.multipathSupported = false;
            c.connectorNamesSupported = false;
            c.pdTemperatureSupported = false;
            c.emergencySparesSupported = false;
            c.logicalSectorSizeSupported = false;
            for (sim::DriveModel& d : c.drives) {
                d.sequence = static_cast<uint16_t>(10 + d.id);
                d.vendor = "VXDISK";
                d.revision = "R0" + std::to_string(10 + d.id);
                d.blockSize = 512;
                d.mediaErrors = d.id + 1u;
                d.otherErrors = d.id + 2u;
                d.speed = 3;
                d.linkSpeed = 2;
            }
            if (change) change(c);
        });
    }

    PhysicalDevice* pd(uint16_t id) {
        RaidManager* manager = RaidManager::getInstance(controller());
        RmCfg* cfg = nullptr;
        EXPECT_EQ(0u, manager->getConfig(&cfg));
        PhysicalDevice* found = manager->getPd(id);
        EXPECT_NE(nullptr, found) << "drive " << id;
        return found;
    }

    static std::string text(const string& s) { return std::string(s.c_str()); }

    size_t passThroughsSent() const {
        size_t n = 0;
        for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
            if (r.frameCommand == kFrameDrivePassThrough) ++n;
        return n;
    }

    static std::string sizeLine(const char* label, uint64_t blocks) {
        char size[32] = {};
        formatSize(blocks / 2, size);
        char count[40];
        std::snprintf(count, sizeof count, " [0x%llx Sectors]\n", static_cast<unsigned long long>(blocks));
        return std::string(label) + size + count;
    }
};

TEST_F(PdReportTest, IdentityTextOfDrivesInAndOutOfArrays) {
    startWith();
    const struct {
        uint16_t id;
        const char* position;  // empty: in no array
        const char* wwn;
        const char* type;
    } rows[] = {
        // The SAS drives name themselves by their SCSI name string, the
        // SATA drives by their 8-byte world wide name in lower case.
        {0, "DiskGroup: 0, Span: 0, Arm: 0", "5000C50000FC0000", "SAS"},
        {1, "DiskGroup: 0, Span: 0, Arm: 1", "5000C50000FC0010", "SAS"},
        {3, "DiskGroup: 1, Span: 0, Arm: 1", "5000c50000fc0030", "SATA"},
        {5, "", "5000C50000FC0050", "SAS"},
        {6, "", "5000c50000fc0060", "SATA"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        std::string expected = "Enclosure Device ID: 252\nSlot Number: " + std::to_string(row.id) + "\n";
        if (*row.position != '\0') expected += std::string("Drive's position: ") + row.position + "\n";
        expected += "Enclosure position: N/A\n";
        expected += "Device Id: " + std::to_string(row.id) + "\nWWN: " + row.wwn + "\n";
        expected += "Sequence Number: " + std::to_string(10 + row.id) + "\n";
        expected += "Media Error Count: " + std::to_string(row.id + 1) + "\n";
        expected += "Other Error Count: " + std::to_string(row.id + 2) + "\n";
        expected += "Predictive Failure Count: 0\nLast Predictive Failure Event Seq Number: 0\n";
        expected += std::string("PD Type: ") + row.type + "\n";
        // The element adds the spare's text or a line end.
        EXPECT_EQ(expected + "\n", text(pd(row.id)->toString()));
    }
}

TEST_F(PdReportTest, SizeAndStateTextOfSasAndSataDrives) {
    startWith([](sim::ControllerModel& c) {
        c.logicalSectorSizeSupported = true;
        c.multipathSupported = true;
        c.drives[6].sectorExponent = 3;
        c.drives[6].spunDown = true;
    });
    // Drive 5: a SAS SSD, unconfigured; its INQUIRY text shows as the block
    // carries it (vendor, product, revision, serial number).
    const uint64_t ssdBlocks = 937703088ull;
    PhysicalDevice* sas = pd(5);
    uint64_t coerced = 0;
    ASSERT_EQ(0u, sas->getCoercedSize(&coerced));
    std::string expected = sizeLine("Raw Size: ", ssdBlocks) + sizeLine("Non Coerced Size: ", ssdBlocks) +
                           sizeLine("Coerced Size: ", coerced);
    expected += "Sector Size:  512\nLogical Sector Size:  512\nPhysical Sector Size:  512\n";
    expected += "Firmware state: Unconfigured(good), Spun Up\n";
    expected += "Device Firmware Level: R015\nShield Counter: 0\n";
    expected += "Successful diagnostics completion on :  N/A\n";
    expected += "SAS Address(0): 0x5000c50000fc0050\nConnected Port Number: 0(path0) \n";
    expected += "Inquiry Data: VXDISK  SAS SSD 480G    R015VX5005FC05          ";
    EXPECT_EQ(expected + "\n", text(sas->getSizeStateText()));

    // Drive 6: a SATA SSD; its text is the IDENTIFY serial number, model and
    // firmware revision, and its physical sector holds 8 blocks.
    const std::string sata = text(pd(6)->getSizeStateText());
    EXPECT_NE(std::string::npos, sata.find("Physical Sector Size:  4096\n"));
    EXPECT_NE(std::string::npos, sata.find("Firmware state: Unconfigured(good), Spun down\n"));
    EXPECT_NE(
        std::string::npos,
        sata.find(
            "SAS Address(0): 0x5000c50000fc0060\nConnected Port Number: 0(path0) \nInquiry Data: VX5006FC06"));
    EXPECT_NE(std::string::npos, sata.find("VXDISK SATA SSD 480G"));
}

// Sizes count the drive's own block size: 4 KiB blocks are four KiB each,
// and a 520-byte block still counts its bytes instead of rounding to none.
TEST_F(PdReportTest, SizesFollowTheBlockSize) {
    const struct {
        uint16_t drive;
        uint16_t blockSize;
        uint64_t blocks;
        const char* rawLine;
    } cases[] = {
        {5, 4096, 0x100000, "Raw Size: 4.0 GB [0x100000 Sectors]\n"},
        {6, 520, 2048, "Raw Size: 1.015 MB [0x800 Sectors]\n"},
        {7, 512, 2048, "Raw Size: 1.0 MB [0x800 Sectors]\n"},
    };
    startWith([&cases](sim::ControllerModel& c) {
        for (const auto& row : cases) {
            c.drives[row.drive].blockSize = row.blockSize;
            c.drives[row.drive].blocks = row.blocks;
        }
    });
    for (const auto& row : cases) {
        const std::string sizes = text(pd(row.drive)->getSizeStateText());
        EXPECT_NE(std::string::npos, sizes.find(row.rawLine)) << row.blockSize << "\n" << sizes;
    }
}

TEST_F(PdReportTest, SecurityAndLinkTextOfABridgedSecuredForeignDrive) {
    startWith([](sim::ControllerModel& c) {
        c.pdTemperatureSupported = true;
        sim::DriveModel& d = c.drives[6];
        d.securityCapable = true;
        d.secured = true;
        d.foreign = true;
        d.foreignKey = true;
        d.sataBridge = true;
        d.temperature = 40;
        d.piEligible = true;
        d.piType = 1;
        d.uncertified = true;
        d.sasAddress2 = 0x5000c50000fc0061ull;
        d.widePort = true;
    });
    const std::string expected =
        "FDE Capable: Capable\nFDE Enable: Enable\nSecured: Secured\nLocked: Unlocked\n"
        "Needs EKM Attention: No\n"
        "Foreign State: Foreign \nForeign Secure: Drive is secured by a foreign lock key\n"
        "Device Speed: 6.0Gb/s \nLink Speed: 3.0Gb/s \nMedia Type: Solid State Device\n"
        "Drive:  Not Certified\n"
        "Drive Temperature :40C (104.00 F)\n"
        "PI Eligibility:  Yes \nNumber of bytes of user data in LBA: 512 \n"
        "Drive is formatted for PI information:  No\nPI: PI with type 1\n"
        // Neither path is broken: port 0 runs at the drive's link speed,
        // port 1 at the other port's, which the block leaves at 0.
        "Port-0 :\nPort status: Active\nPort's Linkspeed: 3.0Gb/s \n"
        "Port-1 :\nPort status: Active\nPort's Linkspeed: Unknown \n"
        "Drive has flagged a S.M.A.R.T alert : No\n"
        "SasSataBridge Vendor :  KORVIN  \nSasSataBridge Product Id :  SS-BRIDGE 7     \n"
        "SasSataBridge Product Revision Level :  B210"
        "\nSasSataBridge FW Version: 02.10.00.07 \nSasSataBridge BTLDR Ver: 01.04.00.02 "
        "\nSasSataBridge CFG Ver: CFG-0033"
        "Wide Port Capable\n\n\n";
    EXPECT_EQ(expected + "\n", text(pd(6)->getSecurityText()));
}

TEST_F(PdReportTest, TemperatureFromTheLogPageOnlyWhileSpunUp) {
    startWith([](sim::ControllerModel& c) {
        c.drives[5].temperature = 35;
        c.drives[6].spunDown = true;
    });
    EXPECT_NE(std::string::npos, text(pd(5)->getSecurityText()).find("Drive Temperature :35C (95.00 F)\n"));
    forgetTrace();
    EXPECT_NE(std::string::npos, text(pd(6)->getSecurityText()).find("Drive Temperature : N/A\n"));
    EXPECT_EQ(0u, passThroughsSent());
}

// What the drive itself reports beyond its identity: the power state in
// transition, the shield counter, the last diagnostics, the connected ports
// (numbers per path where the controller has multiple paths, a bitmap where
// it does not), PI formatting, broken paths with the other port's link
// speed, and the maker's part number in a SATA model.
TEST_F(PdReportTest, StateLinkAndMakerLinesFromTheDrivesOwnFields) {
    enum Text { SizeState, SecurityLink };
    struct Case {
        const char* what;
        uint16_t drive;
        bool multipath;
        std::function<void(sim::DriveModel&)> change;
        Text text;
        std::string shows;
    };
    const uint64_t second = 0x5000c50000fc0051ull;
    const Case cases[] = {
        {"in transition", 0, false, [](sim::DriveModel& d) { d.powerTransition = true; }, SizeState,
         "Firmware state: Online, Transition\n"},
        {"shielded", 0, false, [](sim::DriveModel& d) { d.shieldCounter = 3; }, SizeState,
         "Device Firmware Level: R010\nShield Counter: 3\n"},
        {"diagnostics", 0, false,
         [](sim::DriveModel& d) {
             d.diagYear = 2023;
             d.diagMonth = 4;
             d.diagDay = 17;
             d.diagHour = 9;
             d.diagMinute = 5;
             d.diagSecond = 30;
         },
         SizeState, "Successful diagnostics completion on (MM-DD-YYYY):  4-17-2023  9:5:30\n"},
        {"port numbers", 5, true,
         [](sim::DriveModel& d) {
             d.sasAddress2 = second;
             d.ports = 0x53;
         },
         SizeState,
         "SAS Address(0): 0x5000c50000fc0050\nSAS Address(1): 0x5000c50000fc0051\n"
         "Connected Port Number: 3(path0) 5(path1) \n"},
        {"port bitmap", 5, false, [](sim::DriveModel& d) { d.ports = 0x05; }, SizeState,
         "Connected Port Number: 0 2 \n"},
        {"PI formatted", 5, false, [](sim::DriveModel& d) { d.piFormatted = true; }, SecurityLink,
         "Drive is formatted for PI information:  Yes \n"},
        {"path 1 broken", 5, false,
         [](sim::DriveModel& d) {
             d.sasAddress2 = second;
             d.brokenPaths = 0x2;
             d.linkSpeed2 = 4;
         },
         SecurityLink,
         "Port-0 :\nPort status: Active\nPort's Linkspeed: 3.0Gb/s \n"
         "Port-1 :\nPort status: Passive\nPort's Linkspeed: 12.0Gb/s \n"},
        {"path 0 broken", 5, false,
         [](sim::DriveModel& d) {
             d.sasAddress2 = second;
             d.brokenPaths = 0x1;
             d.linkSpeed2 = 4;
         },
         SecurityLink,
         "Port-0 :\nPort status: Passive\nPort's Linkspeed: 12.0Gb/s \n"
         "Port-1 :\nPort status: Active\nPort's Linkspeed: 3.0Gb/s \n"},
        {"none broken", 5, false,
         [](sim::DriveModel& d) {
             d.sasAddress2 = second;
             d.linkSpeed2 = 1;
         },
         SecurityLink,
         "Port-0 :\nPort status: Active\nPort's Linkspeed: 3.0Gb/s \n"
         "Port-1 :\nPort status: Active\nPort's Linkspeed: 1.5Gb/s \n"},
        // Model characters 21 to 28 are the part, 37 to 39 the maker's mark.
        {"maker's SATA drive", 6, false,
         [](sim::DriveModel& d) {
             d.ataModel = "VXDISK SATA SSD 480G" + std::string("PN123456") + "        HLN";
         },
         SizeState, "VXDISK SATA SSD 480GPN123456        HLN R016    \nHLN FRU/CRU: PN123456    \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case a fresh run: no drive object or adapter kept from the last.
        resetProgramState();
        startWith([&k](sim::ControllerModel& c) {
            c.multipathSupported = k.multipath;
            k.change(c.drives[k.drive]);
        });
        PhysicalDevice* drive = pd(k.drive);
        const std::string shown =
            text(k.text == SizeState ? drive->getSizeStateText() : drive->getSecurityText());
        EXPECT_NE(std::string::npos, shown.find(k.shows)) << shown;
    }
}

// A tape gets the short identity text and no size or link text.
TEST_F(PdReportTest, TapeShowsItsShortText) {
    startWith([](sim::ControllerModel& c) { c.drives[5].deviceType = 1; });
    PdDataCbx tape(controller(), new PdIdCbx(5));
    string size("x"), security("x");
    tape.getSizeStateText(&size);
    tape.getSecurityLinkText(&security);
    EXPECT_EQ(
        "Device Id: 5\nInquiry Data: VXDISK  SAS SSD 480G    R015VX5005FC05          \n"
        "SCSI Device Type : Tape\nInterface Type: SAS\nLink Speed: 3.0Gb/s \n",
        text(tape.toString()));
    EXPECT_EQ("", text(size));
    EXPECT_EQ("", text(security));
}

TEST_F(PdReportTest, UnreadableDriveGivesEmptyTexts) {
    startWith();
    failWith(kDcmdPdGetInfo, 0x0C, sim::Fault::kAlways, sim::FaultTarget::Drive, 5);
    PdDataCbx drive(controller(), new PdIdCbx(5));
    string size("x"), security("x");
    drive.getSizeStateText(&size);
    drive.getSecurityLinkText(&security);
    EXPECT_EQ("", text(drive.toString()));
    EXPECT_EQ("", text(size));
    EXPECT_EQ("", text(security));
}

// A device id the frame cannot carry would address the drive with its low
// byte: nothing is sent, the temperature shows as none and the SATA drive's
// text falls back to its INQUIRY data.
TEST_F(PdReportTest, DeviceIdAboveTheFramesReachSendsNoPassThrough) {
    startWith([](sim::ControllerModel& c) {
        c.pdTemperatureSupported = false;
        c.drives[6].id = 300;
        c.drives[6].sataBridge = true;
    });
    PhysicalDevice* drive = pd(300);
    forgetTrace();
    const std::string size = text(drive->getSizeStateText());
    const std::string security = text(drive->getSecurityText());
    EXPECT_EQ(0u, passThroughsSent());
    EXPECT_NE(std::string::npos, size.find("Inquiry Data: VXDISK  SATA SSD 480G   R016"));
    EXPECT_NE(std::string::npos, security.find("Drive Temperature : N/A\n"));
    EXPECT_EQ(std::string::npos, security.find("SasSataBridge FW Version"));
    EXPECT_NE(std::string::npos, security.find("SasSataBridge Product Revision Level :  B210\n\n"));
}

}  // namespace
