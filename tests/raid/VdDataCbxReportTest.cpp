// The virtual-drive report text, written out in full from the labels and
// value rules of the report and the values the fixture gives the simulated
// firmware: the full form for ordinary drives of several levels, the short
// form of an SSD cache volume, the line of a drive it caches, and the reads
// whose failure leaves no report.
#include <gtest/gtest.h>

#include <string>

#include "ctrl/CbxOpcodes.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/VirtualDisk.h"
#include "raid/VdId.h"
#include "sim/model/SimModel.h"

namespace {

constexpr uint64_t kTwoGiB = 4194304;  // 512-byte blocks

class VdDataCbxReportTest : public vxtest::RaidTest {
protected:
    // The report of the virtual drive with `target`, as the RAID manager's
    // configuration holds it.
    std::string report(uint16_t target) {
        RaidManager* manager = RaidManager::getInstance(controller());
        EXPECT_NE(manager, nullptr);
        if (manager == nullptr || manager->refresh() != 0) return "<no manager>";
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (manager->getVdList(&vds) != 0 || vds == nullptr) return "<no list>";
        for (uint8_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            auto* id = static_cast<VdId*>(vd->getId());
            if (id != nullptr && id->getTargetId() == target) return vd->toString().c_str();
        }
        return "<no drive>";
    }
};

// The default host's RAID 1 (drives 0 and 1) and RAID 5 (drives 2 to 4)
// with sizes and policies of the test's choosing, on 512-byte drives.
void plainDrives(sim::ControllerModel& c) {
    for (sim::DriveModel& d : c.drives) d.blockSize = 512;
    sim::VirtualDriveModel& mirror = c.virtualDrives[0];
    mirror.blocks = kTwoGiB;
    mirror.stripKb = 64;
    mirror.writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteBack);
    mirror.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::AdaptiveReadAhead);
    mirror.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Direct);
    mirror.diskCache = static_cast<uint8_t>(sim::DiskCachePolicy::Enabled);
    sim::VirtualDriveModel& parity = c.virtualDrives[1];
    parity.blocks = 2 * kTwoGiB;
    parity.stripKb = 0;
    parity.state = static_cast<uint8_t>(sim::VdState::Degraded);
    parity.access = static_cast<uint8_t>(sim::AccessPolicy::ReadOnly);
    parity.writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteThrough);
    parity.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::NoReadAhead);
    parity.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Cached);
    parity.diskCache = static_cast<uint8_t>(sim::DiskCachePolicy::Unchanged);
}

TEST_F(VdDataCbxReportTest, MirrorWithARunningCheckPrintsTheFullForm) {
    startPreset("default", [](sim::ControllerModel& c) {
        plainDrives(c);
        c.logicalSectorSizeSupported = false;
        c.vdPowerSaveSupported = false;
        c.vdBbmSupported = false;
        c.piSupported = false;
        sim::VirtualDriveModel& v = c.virtualDrives[0];
        v.ccRunning = true;
        v.ccProgress = 32768;
        v.ccElapsed = 150;
    });
    const std::string expected =
        "Name                :system\n"
        "RAID Level          : Primary-1, Secondary-0, RAID Level Qualifier-0\n"
        "Size                : 2.0 GB\n"
        "Sector Size         : 512\n"
        "Mirror Data         : 2.0 GB\n"
        "State               : Optimal\n"
        "Strip Size          : 64 KB\n"
        "Number Of Drives    : 2\n"
        "Span Depth          : 1\n"
        "Default Cache Policy: WriteBack, ReadAdaptive, Direct, No Write Cache if Bad BBU\n"
        "Current Cache Policy: WriteBack, ReadAdaptive, Direct, No Write Cache if Bad BBU\n"
        "Default Access Policy: Read/Write\n"
        "Current Access Policy: Read/Write\n"
        "Disk Cache Policy   : Enabled\n"
        "Ongoing Progresses:\n"
        "  Check Consistency        : Completed 50%, Taken 2 min.\n"
        "Encryption Type     : None\n"
        "Is VD Cached: No\n";
    EXPECT_EQ(report(0), expected);
}

// Every optional line the controller's capabilities open, on a degraded
// RAID 5 without a strip code.
TEST_F(VdDataCbxReportTest, ParityDriveWithEveryCapabilityPrintsTheOptionalLines) {
    startPreset("default", [](sim::ControllerModel& c) {
        plainDrives(c);
        c.logicalSectorSizeSupported = true;
        c.vdPowerSaveSupported = true;
        c.powerSaveMaxNoCacheSupported = true;
        c.vdBbmSupported = true;
        c.piSupported = true;
        sim::VirtualDriveModel& v = c.virtualDrives[1];
        v.powerSave = 6;
        v.powerSaveCurrent = 0;
        v.badBlocks = 3;
        v.piType = 2;
        v.secured = true;
    });
    const std::string expected =
        "Name                :data\n"
        "RAID Level          : Primary-5, Secondary-0, RAID Level Qualifier-3\n"
        "Size                : 4.0 GB\n"
        "Sector Size         : 512\n"
        "Is VD emulated      : No\n"
        "Parity Size         : 2.0 GB\n"
        "State               : Degraded\n"
        "Strip Size          : 512Bytes\n"
        "Number Of Drives    : 3\n"
        "Span Depth          : 1\n"
        "Default Cache Policy: WriteThrough, ReadAheadNone, Cached, No Write Cache if Bad BBU\n"
        "Current Cache Policy: WriteThrough, ReadAheadNone, Cached, No Write Cache if Bad BBU\n"
        "Default Access Policy: Read Only\n"
        "Current Access Policy: Read Only\n"
        "Disk Cache Policy   : Disk's Default\n"
        "Encryption Type     : FDE\n"
        "Default Power Savings Policy: Maximum without caching\n"
        "Current Power Savings Policy: Controller Defined\n"
        "Can spin up in 1 minute: No\n"
        "LD has drives that support T10 power conditions: No\n"
        "LD's IO profile supports MAX power savings with cached writes: No\n"
        "Bad Blocks Exist: Yes\n"
        "PI type: PI with type 2\n\n"
        "Is VD Cached: No\n";
    EXPECT_EQ(report(1), expected);
}

// The `levels` host (its controller answers for emulated sector sizes) with
// 512-byte drives; its write-back cache volume (target 9) caches the RAID 1
// "boot" (1) and the spanned RAID 10 "db" (5).
void levelsWithCache(sim::ControllerModel& c) {
    for (sim::DriveModel& d : c.drives) d.blockSize = 512;
    c.virtualDrives[5].blocks = 2 * kTwoGiB;
    c.virtualDrives[5].stripKb = 256;
    sim::VirtualDriveModel& cache = c.virtualDrives[9];
    cache.blocks = kTwoGiB;
    cache.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::NoReadAhead);
    cache.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Direct);
    cache.cachedTargets = {1, 5};
}

TEST_F(VdDataCbxReportTest, SsdCacheVolumePrintsTheShortFormWithItsDrives) {
    startPreset("levels", levelsWithCache);
    const std::string expected =
        "Virtual Drive Type    : Quickstack \n"
        "Name          : cache-wb\n"
        "RAID Level        : Primary-1, Secondary-0\n"
        "State             : Optimal\n"
        "Size          : 2.0 GB\n"
        "Target Id of the Associated LDs : 1,5,\n"
        "Default Cache Policy  : WriteBack, ReadAheadNone, Direct, No Write Cache if Bad BBU\n"
        "Current Cache Policy  : WriteBack, ReadAheadNone, Direct, No Write Cache if Bad BBU\n";
    EXPECT_EQ(report(9), expected);
    // A volume that caches nothing says so.
    EXPECT_NE(report(10).find("Target Id of the Associated LDs : None \n"), std::string::npos) << report(10);
}

TEST_F(VdDataCbxReportTest, SpannedDriveCountsDrivesPerSpan) {
    startPreset("levels", levelsWithCache);
    const std::string expected =
        "Name                :db\n"
        "RAID Level          : Primary-1, Secondary-3, RAID Level Qualifier-0\n"
        "Size                : 4.0 GB\n"
        "Sector Size         : 512\n"
        "Is VD emulated      : No\n"
        "Mirror Data         : 4.0 GB\n"
        "State               : Optimal\n"
        "Strip Size          : 256 KB\n"
        "Number Of Drives per span:2\n"
        "Span Depth          : 2\n";
    EXPECT_EQ(report(5).substr(0, expected.size()), expected);
}

// What the report cannot do without: the drive's information block and the
// controller's private query. Either refused leaves no text at all.
TEST_F(VdDataCbxReportTest, FailedReadsGiveAnEmptyText) {
    const struct {
        const char* what;
        uint32_t opcode;
    } cases[] = {
        {"information block", kDcmdLdGetInfo},
        {"private query", kDcmdCtrlGetOemInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startPreset("default", plainDrives);
        RaidManager* manager = RaidManager::getInstance(controller());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0u);
        ArrayList<VirtualDisk*>* vds = nullptr;
        ASSERT_EQ(manager->getVdList(&vds), 0u);
        failWith(c.opcode, 0x0C, sim::Fault::kAlways);
        EXPECT_STREQ(vds->get(0)->toString().c_str(), "");
    }
}

// Without the association list (and without the private query asking for
// it) the drive counts as cached by nothing.
TEST_F(VdDataCbxReportTest, MissingAssociationListCountsAsEmpty) {
    startPreset("levels", levelsWithCache);
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0u);
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(manager->getVdList(&vds), 0u);
    failWith(kDcmdLdGetCacheAssociations, 0x0C, sim::Fault::kAlways);
    const std::string text = vds->get(9)->toString().c_str();
    EXPECT_NE(text.find("Target Id of the Associated LDs : None \n"), std::string::npos) << text;
}

// A drive that a cache volume caches is listed among its own associations;
// how the volume caches comes from the controller's status flags.
TEST_F(VdDataCbxReportTest, CachedDriveNamesTheQuickstackType) {
    const struct {
        bool readWrite;
        const char* last;
    } cases[] = {
        {false, "Is VD Cached: Yes\nQuick stack Type : Read Only\n"},
        {true, "Is VD Cached: Yes\nQuick stack Type : Read and Write\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        startPreset("levels", [&c](sim::ControllerModel& m) {
            levelsWithCache(m);
            m.securityStatusBit9 = c.readWrite;
        });
        const std::string text = report(1);
        ASSERT_GE(text.size(), std::string(c.last).size()) << text;
        EXPECT_EQ(text.substr(text.size() - std::string(c.last).size()), c.last);
    }
}

}  // namespace
