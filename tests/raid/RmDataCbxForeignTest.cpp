// Foreign configurations through the firmware data access and the RAID
// manager on the simulated host: counted, read as stored and as an import
// would make them, imported and cleared (as the next run sees them), and the
// foreign drives that no foreign configuration holds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Array.h"
#include "raid/CbxData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"
#include "raid/SnapShotRaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/model/SimModel.h"

namespace {

using sim::DriveState;

// Drives of the default controller: 0-4 in arrays 0 and 1 (virtual drives
// 0 and 1), 5 and 6 unconfigured, 7 a global spare.
void foreignDrives(sim::ControllerModel& c) {
    // Drive 5 belongs to stored configuration 3, which the tests see as array 2 and target 2 when
    // it is read as stored. Drive 6 is foreign but names no configuration, so it must survive an
    // import and be the only one reported as outside.
    c.drives[5].foreign = true;
    c.drives[5].foreignConfig = 3;
    c.drives[6].foreign = true;  // outside any configuration
}

class RmDataCbxForeignTest : public vxtest::RaidTest {
protected:
    // Passing nullptr leaves the preset unchanged, which gives a controller without foreign
    // drives.
    void run(const std::function<void(sim::ControllerModel&)>& change = foreignDrives) {
        startPreset("default", change);
        open();
    }
    // The next run: a new host over the state the last one left.
    void nextRun() {
        // The data object and the CbxData instances go first, so that the new run reads the
        // firmware again rather than a cached image. A test must not hold a configuration in cfg_
        // across this call, because its drives go with data_.
        delete data_;
        data_ = nullptr;
        CbxData::releaseAll();
        // A copy, so the state outlives the host it was taken from while start() builds the next
        // one.
        const sim::HostState left = state();
        start(left);
        open();
    }
    void open() {
        registerRaidCreators();
        data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
        ASSERT_NE(data_, nullptr);
        ASSERT_EQ(data_->clearCache(), 0u);
    }
    void TearDown() override {
        // The configuration goes before data_: deleting it clears the links in the drives, and
        // those belong to data_.
        delete cfg_;
        delete data_;
    }

    static uint16_t refOf(Array* array) {
        uint16_t ref = 0xFFFF;
        EXPECT_EQ(array->getArrayRef(&ref), 0u);
        return ref;
    }
    static std::vector<uint16_t> targetsOf(RmCfg* cfg) {
        std::vector<uint16_t> out;
        for (uint8_t i = 0; cfg->getVdList() != nullptr && i < cfg->getVdList()->getCount(); ++i) {
            auto* id = dynamic_cast<VdId*>(cfg->getVdList()->get(i)->getId());
            // 0xFFFF stands for a drive whose id is no VdId, so a wrong id type shows up as a
            // mismatch instead of a crash.
            out.push_back(id != nullptr ? id->getTargetId() : 0xFFFF);
        }
        return out;
    }

    RmDataCbx* data_ = nullptr;
    RmCfg* cfg_ = nullptr;
};

TEST_F(RmDataCbxForeignTest, ReadAsStoredAndAsAnImportWouldNumberIt) {
    run();
    EXPECT_EQ(data_->getForeignConfigCount(), 1u);
    EXPECT_EQ(lengths(kDcmdCfgScanForeign), (std::vector<uint32_t>{196}));

    // The index counts the configurations found by the scan, so the stored configuration 3 is
    // index 0 here. The last argument selects the image: 0 reads it as stored, 1 as the import
    // preview.
    ASSERT_EQ(data_->getForeignConfig(&cfg_, 0, 0), 0u);
    ASSERT_NE(cfg_, nullptr);
    EXPECT_EQ(cfg_->isForeign(), 1u);
    ASSERT_EQ(cfg_->getArrayList()->getCount(), 1u);
    EXPECT_EQ(refOf(cfg_->getArrayList()->get(0)), 2u) << "as stored: configuration 3";
    EXPECT_EQ(targetsOf(cfg_), (std::vector<uint16_t>{2}));
    // A probe of one array, drive and spare, then the whole image.
    EXPECT_EQ(lengths(kDcmdCfgGetForeign), (std::vector<uint32_t>{616, 32 + 288 + 256}));
    // The next call overwrites the pointer, so the first configuration has to be deleted here.
    delete cfg_;
    cfg_ = nullptr;

    model().arrays[0].id = 2;  // renumbering takes the smallest free ids
    model().virtualDrives[1].spans = {2};
    ASSERT_EQ(data_->getForeignConfig(&cfg_, 0, 1), 0u);
    ASSERT_NE(cfg_, nullptr);
    // The controller's own arrays are now 2 and 1, so the foreign array moves from 2 to 0. Its
    // virtual drive keeps target 2, since 0 and 1 are taken.
    EXPECT_EQ(refOf(cfg_->getArrayList()->get(0)), 0u);
    EXPECT_EQ(targetsOf(cfg_), (std::vector<uint16_t>{2}));
    // Both the probe and the full read carry the configuration index in the mailbox.
    EXPECT_EQ(mailboxes(kDcmdCfgPreviewForeign), (std::vector<uint32_t>{0, 0}));
}

TEST_F(RmDataCbxForeignTest, WithoutVirtualDrivesOrSparesNoConfigurationIsHandedOut) {
    run(nullptr);
    EXPECT_EQ(data_->getForeignConfigCount(), 0u);
    // A recognisable non-null value that is compared but never dereferenced. It proves that a
    // successful call may leave the output unwritten, so callers must initialise their pointer and
    // test it as well as the result.
    RmCfg* untouched = reinterpret_cast<RmCfg*>(&cfg_);
    RmCfg* out = untouched;
    EXPECT_EQ(data_->getForeignConfig(&out, 0xFF, 1), 0u);
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(sent(kDcmdCfgPreviewForeign), 1u) << "the probe only";
}

TEST_F(RmDataCbxForeignTest, ForeignDrivesOutsideEveryConfiguration) {
    run();
    ArrayList<PhysicalDevice*> list;
    ASSERT_EQ(data_->getForeignPdsOutsideConfig(&list), 0u);
    // Drive 5 is foreign too, but configuration 3 holds it, which leaves drive 6 alone in the
    // list.
    ASSERT_EQ(list.getCount(), 1u);
    uint16_t id = 0;
    EXPECT_EQ(list.get(0)->getDeviceId(&id), 0u);
    EXPECT_EQ(id, 6u);
    EXPECT_EQ(data_->getForeignPdsOutsideConfig(nullptr), kFailed);
}

TEST_F(RmDataCbxForeignTest, ImportIsSeenByTheNextRun) {
    run();
    ASSERT_EQ(data_->importForeignConfig(0), 0u);
    EXPECT_EQ(mailboxes(kDcmdCfgImportForeign), (std::vector<uint32_t>{0}));

    nextRun();
    EXPECT_EQ(data_->getForeignConfigCount(), 0u);
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    // The imported virtual drive joins as target 2, next to the controller's own 0 and 1.
    EXPECT_EQ(targetsOf(cfg_), (std::vector<uint16_t>{0, 1, 2}));
    PhysicalDevice* imported = data_->getPd(5);
    ASSERT_NE(imported, nullptr);
    EXPECT_FALSE(imported->isForeign());
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(DriveState::Online));
    EXPECT_TRUE(model().drives[6].foreign) << "a drive outside any configuration stays foreign";
}

TEST_F(RmDataCbxForeignTest, ClearIsSeenByTheNextRun) {
    run();
    ASSERT_EQ(data_->clearForeignConfig(0), 0u);
    nextRun();
    EXPECT_EQ(data_->getForeignConfigCount(), 0u);
    EXPECT_FALSE(data_->getPd(5)->isForeign());
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(DriveState::UnconfiguredGood));
    EXPECT_EQ(model().virtualDrives.size(), 2u);
}

TEST_F(RmDataCbxForeignTest, ClearRefusesIndexesTheScanDoesNotCover) {
    run();
    // The scan reports one configuration, so 0 is the only valid index. 0xFF, which stands for all
    // of them in other calls, is refused here as well.
    for (uint8_t index : {uint8_t{1}, uint8_t{0xFF}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(data_->clearForeignConfig(index), kFailed);
    }
    failWith(kDcmdCfgScanForeign, 0x02);
    // A failed scan is reported as the largest count. Used as a plain upper bound it would let
    // index 0 through, so clearing has to check for it separately.
    EXPECT_EQ(data_->getForeignConfigCount(), 0xFFFFFFFFu);
    failWith(kDcmdCfgScanForeign, 0x02);
    EXPECT_EQ(data_->clearForeignConfig(0), kFailed) << "a failed scan refuses every index";
    // None of the three refusals reached the firmware.
    EXPECT_EQ(sent(kDcmdCfgClearForeign), 0u);
    EXPECT_TRUE(model().drives[5].foreign);
}

TEST_F(RmDataCbxForeignTest, FirmwareFailuresAreReturned) {
    run();
    failWith(kDcmdCfgGetForeign, 0x02);
    // The firmware status comes back unchanged rather than as kFailed, and the output pointer
    // stays null.
    EXPECT_EQ(data_->getForeignConfig(&cfg_, 0, 0), 0x02u);
    EXPECT_EQ(cfg_, nullptr);
    failWith(kDcmdCfgImportForeign, 0x32);
    EXPECT_EQ(data_->importForeignConfig(0), 0x32u);
    EXPECT_TRUE(model().drives[5].foreign);
}

TEST_F(RmDataCbxForeignTest, TheManagerChecksSupportForAllAtOnceAndRecountsAfterAChange) {
    run([](sim::ControllerModel& c) {
        foreignDrives(c);
        c.importAllForeignSupported = false;
    });
    SnapShotRaidManager manager(data_, controller());
    data_ = nullptr;  // the manager owns it
    // Without support for importing all at once, index 0xFF is refused before any command is sent,
    // for the import and the preview alike.
    EXPECT_EQ(manager.importForeignConfig(0xFF), kFailed);
    RmCfg* out = nullptr;
    EXPECT_EQ(manager.getForeignConfig(&out, 0xFF, 1), kFailed);
    EXPECT_EQ(sent(kDcmdCfgImportForeign) + sent(kDcmdCfgPreviewForeign), 0u);

    EXPECT_EQ(manager.getForeignConfigCount(), 1u);
    EXPECT_EQ(manager.getForeignConfigCount(), 1u);
    EXPECT_EQ(sent(kDcmdCfgScanForeign), 1u) << "the count is kept";
    ASSERT_EQ(manager.importForeignConfig(0), 0u);
    // The import discards the kept count of 1; otherwise this would still return it.
    EXPECT_EQ(manager.getForeignConfigCount(), 0u);
}

}  // namespace
