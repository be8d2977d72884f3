// The configuration display on the small configuration of the simulated
// `levels` controller (tests/CpMgmt/CmdPro/SmallConfiguration.h): five disk
// groups, two plain (the first with two virtual drives), two SSD cache and
// one spanned. The texts of virtual drives and drives are written out by
// hand there; those of the arrays here.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "CpMgmt/CmdPro/Configuration/CfgDsplyCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/Configuration/CfgDsplyParser.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "tests/CpMgmt/CmdPro/SmallConfiguration.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::smallConfigDriveText;
using vxtest::smallConfigVdText;

const std::string kRule = std::string(78, '=') + "\n";

std::string header(const std::string& product = "VX RAID 8i", const char* bbu = "Present") {
    return kRule + "Adapter: 0\nProduct Name: " + product + "\nMemory: 4096MB\nBBU: " + bbu +
           "\nSerial No: SV52000000\n" + kRule;
}

// An array's text: its reference and its counts of drives, virtual drives
// and dedicated hot spares.
std::string array(const char* ref, int pds, int vds, int spares = 0) {
    return std::string("Span Reference: ") + ref + "\nNumber of PDs: " + std::to_string(pds) +
           "\nNumber of VDs: " + std::to_string(vds) +
           "\nNumber of dedicated Hotspares: " + std::to_string(spares) + "\n";
}

// The drive list of a span, by drive id in span order.
std::string drives(std::initializer_list<uint16_t> ids) {
    std::string text = "Physical Disk Information:\n";
    int i = 0;
    for (uint16_t id : ids) text += "Physical Disk: " + std::to_string(i++) + "\n" + smallConfigDriveText(id);
    return text;
}

std::string vd(uint16_t shown, uint16_t target) {
    return "Virtual Drive: " + std::to_string(shown) + " (Target Id: " + std::to_string(target) + ")\n" +
           smallConfigVdText(target);
}

std::string ssdCacheGroup(int n, uint16_t target, uint16_t drive) {
    return "QUICKSTACK DISK GROUP: " + std::to_string(n) +
           "\nQuickstack Virtual Drive Information:\nQuickstack Virtual Drive: 0 (Target Id: " +
           std::to_string(target) + ")\n" + smallConfigVdText(target) + " \n" + drives({drive});
}

class CfgDsplyCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("levels", vxtest::useSmallConfiguration); }

    std::string run(uint16_t command, uint32_t* result) {
        CfgDsplyParsedObject record(command, 0);
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        CfgDsplyCp cp;
        *result = cp.execute(&cpc, &record);
        return console.text();
    }

    RaidManager* manager() { return RaidManager::getInstance(controller(0)); }

    Array* arrayOf(uint16_t ref) {
        ArrayList<Array*>* arrays = nullptr;
        EXPECT_EQ(manager()->getArrayList(&arrays), 0u);
        for (uint8_t i = 0; arrays != nullptr && i < arrays->getCount(); ++i) {
            uint16_t r = 0;
            if (arrays->get(i)->getArrayRef(&r) == 0 && r == ref) return arrays->get(i);
        }
        ADD_FAILURE() << "no array " << ref;
        return nullptr;
    }
};

// Disk groups are numbered per kind; a spanned group shows its group text
// once, before span 0; an SSD cache group shows only its first volume, as
// number 0.
TEST_F(CfgDsplyCpTest, FullDisplayOfEveryKindOfDiskGroup) {
    uint32_t result = 1;
    const std::string printed = run(TOKEN_ADPCFGDISP, &result);
    EXPECT_EQ(result, 0u);
    const std::string groups[] = {
        header() + "Number of DISK GROUPS: 5\n\n",
        "DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n" + array("0x00", 1, 2) +
            "Virtual Drive Information:\n" + vd(0, 0) + vd(1, 1) + drives({0}),
        ssdCacheGroup(0, 2, 31),
        "DISK GROUP: 1\nNumber of Spans: 1\nSPAN: 0\n" + array("0x01", 1, 1, 1) +
            "Virtual Drive Information:\n" + vd(3, 3) + drives({1}),
        "SPANNED DISK GROUP: 0\nNumber of Spans: 2\nSPAN: 0\n" + array("0x03", 2, 1) +
            "Virtual Drive Information:\n" + vd(4, 4) + drives({2, 3}) + "SPAN: 1\n" + array("0x04", 2, 1) +
            "Virtual Drive Information:\n" + vd(4, 4) + drives({7, 8}),
        ssdCacheGroup(1, 5, 32),
    };
    std::string expected;
    for (const std::string& group : groups) expected += group;
    EXPECT_EQ(printed, expected);
}

// The virtual drives shown are numbered across disk groups.
TEST_F(CfgDsplyCpTest, SsdCacheDisplayShowsOnlyTheCacheSpans) {
    uint32_t result = 1;
    const std::string printed = run(TOKEN_QUICKSTACKDSPLY, &result);
    EXPECT_EQ(result, 0u);
    const auto cacheGroup = [](int n, const char* ref, uint16_t target, uint16_t drive) {
        return "QUICKSTACK DISK GROUP: " + std::to_string(n) + "\nNumber of Spans: 1\nSPAN: 0\n" +
               array(ref, 1, 1) + "Virtual Drive Information:\n" + vd(static_cast<uint16_t>(n), target) +
               drives({drive});
    };
    // Spanned groups keep their header even when no span of theirs is shown.
    const std::string expected =
        header() + cacheGroup(0, "0x02", 2, 31) + "SPANNED DISK GROUP: 0\n" + cacheGroup(1, "0x05", 5, 32);
    EXPECT_EQ(printed, expected);
}

TEST_F(CfgDsplyCpTest, HeaderFields) {
    const std::string name80(80, 'N');
    startPreset("levels", [&](sim::ControllerModel& c) {
        c.product = name80;
        c.batteries.clear();
        c.virtualDrives.clear();
        c.arrays.clear();
        c.spares.clear();
    });
    uint32_t result = 1;
    EXPECT_EQ(run(TOKEN_ADPCFGDISP, &result), header(name80, "Absent") + "Number of DISK GROUPS: 0\n\n");
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(run(TOKEN_QUICKSTACKDSPLY, &result), header(name80, "Absent"));
    EXPECT_EQ(result, 0u);
}

TEST_F(CfgDsplyCpTest, FailuresStopTheDisplay) {
    uint32_t result = 0;
    failWith(kDcmdCtrlGetInfo, 0x0C, sim::Fault::kAlways);
    EXPECT_EQ(run(TOKEN_ADPCFGDISP, &result),
              "Adapter #0: Failed to Perform get/print controller properties Operation.\n");
    EXPECT_EQ(result, kFailed);

    startPreset("levels");
    failWith(kDcmdCfgRead, 0x0C, sim::Fault::kAlways);
    EXPECT_EQ(run(TOKEN_ADPCFGDISP, &result), header() + "Failed to get Disk Group list\n");
    EXPECT_NE(result, 0u);

    CfgDsplyParsedObject* none = nullptr;
    KorSasHwrCpController cpc(controller(0), nullptr);
    vxtest::ConsoleCapture console;
    CfgDsplyCp cp;
    EXPECT_EQ(cp.execute(&cpc, none), kFailed);
    EXPECT_EQ(console.text(), "Adapter #0: Dynamic cast failed on CfgDsplyParsedObject *.\n");
}

// A span that carries no virtual drive has none to classify: it shows as a
// plain span without virtual-drive lines, and the SSD cache display skips it.
TEST_F(CfgDsplyCpTest, SpanWithoutVirtualDrive) {
    ASSERT_EQ(manager()->refresh(), 0u);
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(arrayOf(1)->getVdList(&vds), 0u);  // the RAID 0 "boot", a group of its own
    vds->removeAt(0);
    ASSERT_EQ(arrayOf(2)->getVdList(&vds), 0u);  // the first SSD cache volume's
    vds->removeAt(0);
    ArrayList<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(manager()->getDiskGroupList(&groups), 0u);

    vxtest::ConsoleCapture full;
    EXPECT_EQ(CfgDsplyCp::showDiskGroups(groups, false), 0u);
    const std::string emptyCache = "DISK GROUP: 1\nNumber of Spans: 1\nSPAN: 0\n" + array("0x02", 1, 0) +
                                   "Virtual Drive Information:\n" + drives({31}) +
                                   "DISK GROUP: 2\nNumber of Spans: 1\nSPAN: 0\n" + array("0x01", 1, 0, 1) +
                                   "Virtual Drive Information:\n" + drives({1}) + "SPANNED DISK GROUP: 0\n";
    EXPECT_NE(full.text().find(emptyCache), std::string::npos) << full.text();
    const std::string lastCache = ssdCacheGroup(0, 5, 32);
    ASSERT_GE(full.text().size(), lastCache.size());
    EXPECT_EQ(full.text().substr(full.text().size() - lastCache.size()), lastCache);

    vxtest::ConsoleCapture quick;
    EXPECT_EQ(CfgDsplyCp::showDiskGroups(groups, true), 0u);
    EXPECT_EQ(quick.text().find("Span Reference: 0x02"), std::string::npos);
    EXPECT_NE(
        quick.text().find("QUICKSTACK DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n" + array("0x05", 1, 1)),
        std::string::npos);
}

}  // namespace
