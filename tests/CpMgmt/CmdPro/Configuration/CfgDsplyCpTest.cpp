// The configuration display on the simulated `levels` controller: ten disk
// groups (four plain, three spanned, one plain degraded, two SSD cache), in
// enclosures 252 and 253. The lines around the model's texts are written out
// here; the texts of virtual drives, arrays and drives are the model's own,
// asked of the same snapshot after the run.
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
#include "tests/cli/ParserTestSupport.h"

namespace {

const std::string kRule = std::string(78, '=') + "\n";

std::string header(const std::string& product = "VX RAID 8i", const char* bbu = "Present") {
    return kRule + "Adapter: 0\nProduct Name: " + product + "\nMemory: 4096MB\nBBU: " + bbu +
           "\nSerial No: SV52000000\n" + kRule;
}

class CfgDsplyCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("levels"); }

    std::string run(uint16_t command, uint32_t* result) {
        CfgDsplyParsedObject record(command, 0);
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        CfgDsplyCp cp;
        *result = cp.execute(&cpc, &record);
        return console.text();
    }

    RaidManager* manager() { return RaidManager::getInstance(controller(0)); }

    std::string vd(uint16_t target) {
        ArrayList<VirtualDisk*>* vds = nullptr;
        EXPECT_EQ(manager()->getVdList(&vds), 0u);
        for (uint8_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
            auto* id = dynamic_cast<VdId*>(vds->get(i)->getId());
            if (id != nullptr && id->getTargetId() == target) return vds->get(i)->toString().c_str();
        }
        ADD_FAILURE() << "no virtual drive " << target;
        return "";
    }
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
    std::string array(uint16_t ref) {
        Array* a = arrayOf(ref);
        return a != nullptr ? a->toString().c_str() : "";
    }
    std::string drives(std::initializer_list<uint16_t> ids) {
        std::string text = "Physical Disk Information:\n";
        int i = 0;
        for (uint16_t id : ids) {
            PhysicalDevice* pd = manager()->getPd(id);
            text += "Physical Disk: " + std::to_string(i++) + "\n";
            text += pd->toString().c_str();
            text += pd->getSizeStateText().c_str();
            text += pd->getSecurityText().c_str();
        }
        return text;
    }
    std::string plainVd(uint16_t target) {
        return "Virtual Drive: " + std::to_string(target) + " (Target Id: " + std::to_string(target) + ")\n" +
               vd(target);
    }
    // A disk group of one span with its virtual drives.
    std::string plainGroup(const std::string& title, uint16_t ref, std::initializer_list<uint16_t> targets,
                           std::initializer_list<uint16_t> ids) {
        std::string text =
            title + "Number of Spans: 1\nSPAN: 0\n" + array(ref) + "Virtual Drive Information:\n";
        for (uint16_t t : targets) text += plainVd(t);
        return text + drives(ids);
    }
    std::string span(int s, uint16_t ref, uint16_t target, std::initializer_list<uint16_t> ids) {
        return "SPAN: " + std::to_string(s) + "\n" + array(ref) + "Virtual Drive Information:\n" +
               plainVd(target) + drives(ids);
    }
    std::string ssdCacheGroup(int n, uint16_t target, std::initializer_list<uint16_t> ids) {
        return "QUICKSTACK DISK GROUP: " + std::to_string(n) +
               "\nQuickstack Virtual Drive Information:\nQuickstack Virtual Drive: 0 (Target Id: " +
               std::to_string(target) + ")\n" + vd(target) + " \n" + drives(ids);
    }
};

TEST_F(CfgDsplyCpTest, FullDisplayOfEveryKindOfDiskGroup) {
    uint32_t result = 1;
    const std::string printed = run(TOKEN_ADPCFGDISP, &result);
    EXPECT_EQ(result, 0u);
    const std::string expected =
        header() + "Number of DISK GROUPS: 10\n\n" + plainGroup("DISK GROUP: 0\n", 0, {0}, {0, 1}) +
        plainGroup("DISK GROUP: 1\n", 1, {1}, {2, 3}) + plainGroup("DISK GROUP: 2\n", 2, {2, 3}, {4, 5, 6}) +
        plainGroup("DISK GROUP: 3\n", 3, {4}, {7, 8, 9, 10}) + "SPANNED DISK GROUP: 0\nNumber of Spans: 2\n" +
        span(0, 4, 5, {11, 12}) + span(1, 5, 5, {13, 14}) + "SPANNED DISK GROUP: 1\nNumber of Spans: 2\n" +
        span(0, 6, 6, {15, 16, 17}) + span(1, 7, 6, {18, 19, 20}) +
        "SPANNED DISK GROUP: 2\nNumber of Spans: 2\n" + span(0, 8, 7, {21, 22, 23, 24}) +
        span(1, 9, 7, {25, 26, 27, 28}) + plainGroup("DISK GROUP: 4\n", 10, {8}, {29, 30}) +
        ssdCacheGroup(0, 9, {31, 32}) + ssdCacheGroup(1, 10, {33});
    EXPECT_EQ(printed, expected);
}

TEST_F(CfgDsplyCpTest, SsdCacheDisplayShowsOnlyTheCacheSpans) {
    uint32_t result = 1;
    const std::string printed = run(TOKEN_QUICKSTACKDSPLY, &result);
    EXPECT_EQ(result, 0u);
    const auto cacheGroup = [&](int n, uint16_t ref, uint16_t target, std::initializer_list<uint16_t> ids) {
        return "QUICKSTACK DISK GROUP: " + std::to_string(n) + "\nNumber of Spans: 1\nSPAN: 0\n" +
               array(ref) + "Virtual Drive Information:\nVirtual Drive: " + std::to_string(n) +
               " (Target Id: " + std::to_string(target) + ")\n" + vd(target) + drives(ids);
    };
    // Spanned groups keep their header even when no span of theirs is shown.
    const std::string expected = header() +
                                 "SPANNED DISK GROUP: 0\nSPANNED DISK GROUP: 1\nSPANNED DISK GROUP: 2\n" +
                                 cacheGroup(0, 11, 9, {31, 32}) + cacheGroup(1, 12, 10, {33});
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
    ASSERT_EQ(arrayOf(1)->getVdList(&vds), 0u);  // the RAID 1 "boot", a group of its own
    vds->removeAt(0);
    ASSERT_EQ(arrayOf(11)->getVdList(&vds), 0u);  // the first SSD cache volume's
    vds->removeAt(0);
    ArrayList<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(manager()->getDiskGroupList(&groups), 0u);

    vxtest::ConsoleCapture full;
    EXPECT_EQ(CfgDsplyCp::showDiskGroups(groups, false), 0u);
    const std::string& text = full.text();
    const std::string emptyBoot = "DISK GROUP: 1\nNumber of Spans: 1\nSPAN: 0\n" + array(1) +
                                  "Virtual Drive Information:\n" + drives({2, 3}) + "DISK GROUP: 2\n";
    EXPECT_NE(text.find(emptyBoot), std::string::npos) << text;
    const std::string emptyCache = "DISK GROUP: 5\nNumber of Spans: 1\nSPAN: 0\n" + array(11) +
                                   "Virtual Drive Information:\n" + drives({31, 32}) +
                                   ssdCacheGroup(0, 10, {33});
    EXPECT_NE(text.find(emptyCache), std::string::npos) << text;

    vxtest::ConsoleCapture quick;
    EXPECT_EQ(CfgDsplyCp::showDiskGroups(groups, true), 0u);
    EXPECT_EQ(quick.text().find("SPAN: 0\n" + array(11)), std::string::npos);
    EXPECT_NE(quick.text().find("QUICKSTACK DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n" + array(12)),
              std::string::npos);
}

}  // namespace
