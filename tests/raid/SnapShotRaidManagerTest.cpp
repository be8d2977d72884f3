// The snapshot RAID manager on the simulated controller: what one refresh
// reads and keeps, the lookups and forwards answered from the snapshot, and
// the planning checks over the configuration it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "core/ArrayList.h"
#include "core/CBFunctor.h"
#include "core/EnclSlotId.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/CbxData.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "raid/Spare.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/model/SimModel.h"

namespace {

using sim::DriveInterface;
using sim::DriveMedia;
using sim::DriveState;
using PdList = ArrayList<PhysicalDevice*>;

// The four lists of the manager's configuration; `read` false when one of
// them could not be had.
struct ConfigLists {
    ArrayList<VirtualDisk*>* vds = nullptr;
    ArrayList<Array*>* arrays = nullptr;
    ArrayList<DiskGroup*>* groups = nullptr;
    ArrayList<Spare*>* spares = nullptr;
    bool read = false;
};

ConfigLists configListsOf(RaidManager* manager) {
    ConfigLists l;
    l.read = manager->getVdList(&l.vds) == 0 && manager->getArrayList(&l.arrays) == 0 &&
             manager->getDiskGroupList(&l.groups) == 0 && manager->getSpareList(&l.spares) == 0;
    return l;
}

constexpr uint16_t kEnclosure = 252;
constexpr uint16_t kNoEnclosure = 0xFFFF;

uint8_t code(DriveState s) { return static_cast<uint8_t>(s); }

class SnapShotRaidManagerTest : public vxtest::RaidTest {
protected:
    using Change = void (*)(sim::ControllerModel&);

    // The default controller: array 0 (drives 0 and 1, SAS disks) carries
    // the RAID 1 of target 0, array 1 (drives 2 to 4, SATA disks) the RAID 5
    // of target 1; drive 5 (SAS SSD) and drive 6 (SATA SSD) are unconfigured
    // good, drive 7 (SAS disk) is the global spare; drive n sits in slot n
    // of enclosure 252. Returns the controller's manager after one refresh.
    RaidManager* startDefault(Change change = nullptr) {
        startPreset("default", change);
        RaidManager* manager = RaidManager::getInstance(controller());
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr) {
            EXPECT_EQ(manager->refresh(), 0u);
        }
        return manager;
    }

    void failAlways(uint32_t opcode, uint8_t status, int32_t times = sim::Fault::kAlways) {
        failWith(opcode, status, times);
    }

    static std::vector<uint16_t> ids(PdList* list) {
        std::vector<uint16_t> out;
        for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i) {
            uint16_t id = 0xFFFF;
            EXPECT_EQ(list->get(i)->getDeviceId(&id), 0u);
            out.push_back(id);
        }
        return out;
    }
};

// ---- The last status -----------------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, TheLastStatusIsTakenAsACommandsResult) {
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    const struct {
        uint32_t word;
        uint32_t result;
    } rows[] = {
        {0, 0},
        {0x0201001A, 0x1A},  // a firmware status: its low 16 bits
        {0x0201000C, 0x0C},
        {0x0000045F, 0x400},    // a driver error (code | 2): without its low byte
        {0x00000007, kFailed},  // a driver error whose code fits the low byte is still a failure
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        setLastStatus(row.word);
        EXPECT_EQ(manager->takeLastFirmwareStatus(), row.result);
        EXPECT_EQ(manager->takeLastFirmwareStatus(), 0u);  // taken: cleared
    }
}

// ---- Enclosures ----------------------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, TheSingleEnclosureOfTheController) {
    const struct {
        const char* name;
        Change change;
        uint32_t result;
        uint16_t id;  // 0x1234: left as it was
    } rows[] = {
        {"one enclosure", nullptr, 0, kEnclosure},
        {"no enclosure",
         [](sim::ControllerModel& c) {
             c.enclosures.clear();
             for (sim::DriveModel& d : c.drives) d.enclosure = kNoEnclosure;
         },
         0, kNoEnclosure},
        {"two enclosures",
         [](sim::ControllerModel& c) {
             c.enclosures.push_back(c.enclosures[0]);
             c.enclosures.back().id = 253;
         },
         1, 0x1234},
        {"a drive outside the enclosure",
         [](sim::ControllerModel& c) { c.drives[5].enclosure = kNoEnclosure; }, 2, 0x1234},
        {"an enclosure without drives",
         [](sim::ControllerModel& c) {
             c.spares.clear();
             c.virtualDrives.clear();
             c.arrays.clear();
             c.drives.clear();
         },
         0, kEnclosure},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RaidManager::deleteAll();
        RaidManager* manager = startDefault(row.change);
        ASSERT_NE(manager, nullptr);
        uint16_t id = 0x1234;
        EXPECT_EQ(manager->getSingleEnclosureId(&id), row.result);
        EXPECT_EQ(id, row.id);
    }
}

// ---- Drives ----------------------------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, ConfigurableDrivesAreTheUnconfiguredGoodOnesSmallestFirst) {
    RaidManager* manager = startDefault([](sim::ControllerModel& c) {
        c.drives[5].blocks = 2 * c.drives[6].blocks;  // the SAS SSD is the larger
    });
    ASSERT_NE(manager, nullptr);
    PdList* list = nullptr;
    ASSERT_EQ(manager->getConfigurablePdList(&list, false), 0u);
    EXPECT_EQ(ids(list), (std::vector<uint16_t>{6, 5}));  // the spare (7) is not unconfigured good
    delete list;

    ASSERT_EQ(manager->getConfigurablePdList(&list, true), 0u);
    EXPECT_EQ(ids(list), std::vector<uint16_t>{6});  // never the SAS drive
    delete list;

    model().drives[6].state = code(DriveState::UnconfiguredBad);
    ASSERT_EQ(manager->refresh(), 0u);
    PdList* none = nullptr;
    EXPECT_EQ(manager->getConfigurablePdList(&none, true), 0x0Cu);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(manager->getConfigurablePdList(&list, false), 0u);
    EXPECT_EQ(ids(list), std::vector<uint16_t>{5});
    delete list;
}

TEST_F(SnapShotRaidManagerTest, DriveKindsMixAsTheControllerAllows) {
    // SAS and SATA disks may mix; SSDs only with SSDs of their interface.
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    PhysicalDevice* sasHdd = manager->getPd(0);
    PhysicalDevice* sataHdd = manager->getPd(2);
    PhysicalDevice* sasSsd = manager->getPd(5);
    PhysicalDevice* sataSsd = manager->getPd(6);
    ASSERT_TRUE(sasHdd && sataHdd && sasSsd && sataSsd);
    EXPECT_TRUE(manager->isDriveMixAllowed(sasHdd, sataHdd));
    EXPECT_TRUE(manager->isDriveMixAllowed(sasSsd, sasSsd));
    EXPECT_FALSE(manager->isDriveMixAllowed(sasSsd, sataSsd));
    EXPECT_FALSE(manager->isDriveMixAllowed(sasHdd, sasSsd));

    PdList disks(4);
    disks.add(sasHdd);
    disks.add(sataHdd);
    EXPECT_TRUE(manager->isDriveKindCompatible(manager->getPd(7), &disks));
    EXPECT_FALSE(manager->isDriveKindCompatible(sataSsd, &disks));
    // A listed drive that is not there does not count.
    PdList absentOnly(4);
    absentOnly.add(manager->getPd(77));
    EXPECT_TRUE(manager->isDriveKindCompatible(sataSsd, &absentOnly));
    PdList empty(4);
    EXPECT_TRUE(manager->isDriveKindCompatible(sataSsd, &empty));
}

// ---- What the data access answers ------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, CountsAndQueriesComeFromTheDataAccess) {
    RaidManager* manager = startDefault([](sim::ControllerModel& c) {
        c.virtualDrives[1].ssdCache = true;
        c.virtualDrives[1].writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteBack);
    });
    ASSERT_NE(manager, nullptr);
    uint16_t drives = 0;
    EXPECT_EQ(manager->getPdCount(&drives), 0u);
    EXPECT_EQ(drives, 8);
    uint32_t enclosures = 0;
    EXPECT_EQ(manager->getEnclosureCount(&enclosures), 0u);
    EXPECT_EQ(enclosures, 1u);
    uint16_t enclosure = 0;
    EXPECT_EQ(manager->getEnclosureDeviceId(0, &enclosure), 0u);
    EXPECT_EQ(enclosure, kEnclosure);
    uint8_t vds = 0;
    EXPECT_EQ(manager->getVdCount(&vds), 0u);
    EXPECT_EQ(vds, 2);
    EXPECT_TRUE(manager->isVdInConfig(1, 0));
    EXPECT_FALSE(manager->isVdInConfig(5, 0));
    uint8_t cacheVds = 0;
    EXPECT_EQ(manager->getSsdCacheVdCount(&cacheVds), 0u);
    EXPECT_EQ(cacheVds, 1);
    uint8_t cacheState = 0;
    EXPECT_EQ(manager->getSsdCacheVdState(&cacheState), 0u);
    EXPECT_EQ(cacheState, 2);
    uint16_t locked = 0xEE;
    EXPECT_EQ(manager->getForeignLockedPdCount(&locked), 0u);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(manager->getEkmAttentionPdCount(&locked), 0u);
    EXPECT_EQ(locked, 0);

    ArrayList<VirtualDisk*>* list = nullptr;
    ASSERT_EQ(manager->getVdList(&list), 0u);
    ArrayList<VirtualDisk*> reversed(4);
    reversed.add(list->get(1));
    reversed.add(list->get(0));
    EXPECT_EQ(manager->sortVdList(&reversed), 0u);
    EXPECT_EQ(reversed.get(0), list->get(0));
    PdList members(4);
    EXPECT_EQ(manager->getVdPdList(&members, 1), 0u);
    EXPECT_EQ(ids(&members), (std::vector<uint16_t>{2, 3, 4}));
}

// ---- Refresh ---------------------------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, RefreshKeepsUnconfiguredThenJbodThenMembersInArrayOrder) {
    RaidManager* manager = startDefault([](sim::ControllerModel& c) {
        c.drives[6].state = code(DriveState::Jbod);
        std::swap(c.arrays[1].drives[0], c.arrays[1].drives[2]);  // rows 4, 3, 2
    });
    ASSERT_NE(manager, nullptr);
    PdList* unconfigured = nullptr;
    PdList* jbod = nullptr;
    PdList* all = nullptr;
    ASSERT_EQ(manager->getUnconfiguredPdList(&unconfigured), 0u);
    ASSERT_EQ(manager->getJbodPdList(&jbod), 0u);
    ASSERT_EQ(manager->getPdList(&all), 0u);
    // The global spare is in no array: it comes with the unconfigured drives.
    EXPECT_EQ(ids(unconfigured), (std::vector<uint16_t>{5, 7}));
    EXPECT_EQ(ids(jbod), std::vector<uint16_t>{6});
    EXPECT_EQ(ids(all), (std::vector<uint16_t>{5, 7, 6, 0, 1, 4, 3, 2}));

    // The lists are the manager's, the same until the next refresh.
    PdList* again = nullptr;
    ASSERT_EQ(manager->getPdList(&again), 0u);
    EXPECT_EQ(again, all);
    EXPECT_EQ(manager->getPd(3), all->get(6));
    EnclSlotId slot4(kEnclosure, 4);
    EXPECT_EQ(manager->getPdByEnclSlot(&slot4), all->get(5));
    EnclSlotId empty(kEnclosure, 9);
    EXPECT_EQ(manager->getPdByEnclSlot(&empty), nullptr);
}

// One refresh reads each firmware list once (a probe for its size, then the
// list) and the information of each drive at most once; nothing is kept
// across refreshes, so the next one reads the same again.
TEST_F(SnapShotRaidManagerTest, ARefreshReadsEachListOnceAndEachDriveAtMostOnce) {
    RaidManager* manager =
        startDefault([](sim::ControllerModel& c) { c.drives[6].state = code(DriveState::Jbod); });
    ASSERT_NE(manager, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        forgetTrace();
        ASSERT_EQ(manager->refresh(), 0u);
        EXPECT_EQ(sent(kDcmdPdGetList), 2u);
        EXPECT_EQ(sent(kDcmdPdQueryList), 2u);
        EXPECT_EQ(sent(kDcmdCfgRead), 2u);
        EXPECT_EQ(sent(kDcmdCtrlGetInfo), 1u);  // the mixing permissions
        std::vector<uint32_t> read = mailboxes(kDcmdPdGetInfo);
        std::sort(read.begin(), read.end());
        EXPECT_EQ(std::adjacent_find(read.begin(), read.end()), read.end()) << "a drive read twice";
        EXPECT_LE(read.size(), 8u);
        // The lookups answer from what the refresh read.
        forgetTrace();
        PdList* all = nullptr;
        ASSERT_EQ(manager->getPdList(&all), 0u);
        ArrayList<VirtualDisk*>* vds = nullptr;
        ASSERT_EQ(manager->getVdList(&vds), 0u);
        EXPECT_EQ(sent(kDcmdPdGetList) + sent(kDcmdCfgRead) + sent(kDcmdPdQueryList), 0u);
    }
}

TEST_F(SnapShotRaidManagerTest, ALargeControllerCostsOneReadPerDrive) {
    startPreset("large");
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(manager->refresh(), 0u);
    PdList* all = nullptr;
    ASSERT_EQ(manager->getPdList(&all), 0u);
    ASSERT_EQ(all->getCount(), 120);
    // Every drive looked up by id and by place: answered from the snapshot.
    for (uint8_t i = 0; i < all->getCount(); ++i) {
        uint16_t id = 0;
        uint16_t encl = 0;
        uint8_t slot = 0;
        ASSERT_EQ(all->get(i)->getDeviceId(&id), 0u);
        ASSERT_EQ(all->get(i)->getEnclDeviceId(&encl), 0u);
        ASSERT_EQ(all->get(i)->getSlotNumber(&slot), 0u);
        EXPECT_EQ(manager->getPd(id), all->get(i));
        EnclSlotId at(encl, slot);
        EXPECT_EQ(manager->getPdByEnclSlot(&at), all->get(i));
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(manager->getVdList(&vds), 0u);
    EXPECT_EQ(vds->getCount(), 32);
    for (uint8_t t = 0; t < 32; ++t) {
        VdIdCbx id(0, t, VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        EXPECT_EQ(manager->getVirtualDisk(&id, &vd), 0u);
        EXPECT_EQ(vd, vds->get(t));
    }
    EXPECT_LE(sent(kDcmdPdGetInfo), 120u);
    EXPECT_EQ(sent(kDcmdPdGetList), 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

namespace {

// A data access whose adapter cannot be had; it counts what else it is asked.
class NoAdapterData : public RmData {
public:
    using RmData::RmData;
    static inline int listsAsked = 0;
    uint32_t clearCache() override { return 0; }
    uint32_t getAdapter(Adapter**) override { return 0x20; }
    uint32_t getUnconfiguredPdList(PdList**) override {
        ++listsAsked;
        return kFailed;
    }
};

}  // namespace

TEST_F(SnapShotRaidManagerTest, ARefreshWithoutAdapterReadsNothingElse) {
    startPreset("default");
    ASSERT_NE(RaidManager::getInstance(controller()), nullptr);  // fills the factories
    RaidManager::deleteAll();
    RmDataFactory::getInstance()->clear();
    RmDataFactory::getInstance()->registerCreator(
        makeCBFunctor1wRet(+[](Controller* c) -> RmData* { return new NoAdapterData(c); }));
    NoAdapterData::listsAsked = 0;
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->refresh(), 0x20u);
    EXPECT_EQ(NoAdapterData::listsAsked, 0);
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(manager->getVdList(&vds), kFailed);
}

TEST_F(SnapShotRaidManagerTest, ListsThatCannotBeReadStayEmptyAndTheDataAccessAnswers) {
    // The JBOD list fails once: the rest of the snapshot is read.
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    failAlways(kDcmdPdQueryList, 0x0C, 1);
    ASSERT_EQ(manager->refresh(), 0u);
    PdList* all = nullptr;
    ASSERT_EQ(manager->getPdList(&all), 0u);
    EXPECT_EQ(ids(all), (std::vector<uint16_t>{5, 6, 7, 0, 1, 2, 3, 4}));
    PdList* jbod = nullptr;
    ASSERT_EQ(manager->getJbodPdList(&jbod), 0u);  // asked again
    EXPECT_EQ(jbod->getCount(), 0);

    // Without a configuration the snapshot is not loaded: the drive lists
    // come from the data access (and stay the manager's).
    state().faults.clear();
    failAlways(kDcmdCfgRead, 0x0C);
    ASSERT_EQ(manager->refresh(), 0u);
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(manager->getVdList(&vds), kFailed);
    RmCfg* cfg = nullptr;
    EXPECT_EQ(manager->getConfig(&cfg), 0x0Cu);
    ASSERT_EQ(manager->getPdList(&all), 0u);
    EXPECT_EQ(ids(all), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(manager->getUnconfiguredPdList(&all), 0x0Cu);

    // Without the drive list, neither; a lookup still gets its drive.
    state().faults.clear();
    failAlways(kDcmdPdGetList, 0x0C);
    ASSERT_EQ(manager->refresh(), 0u);
    EXPECT_EQ(manager->getPdList(&all), 0x0Cu);
    EXPECT_EQ(manager->getVdList(&vds), kFailed);
    PhysicalDevice* three = manager->getPd(3);
    ASSERT_NE(three, nullptr);
    state().faults.clear();
    uint16_t id = 0;
    EXPECT_EQ(three->getDeviceId(&id), 0u);
    EXPECT_EQ(id, 3);
    ASSERT_EQ(manager->getPdList(&all), 0u);
    EXPECT_EQ(all->getCount(), 8);
}

// ---- Configuration -----------------------------------------------------------------------

TEST_F(SnapShotRaidManagerTest, TheConfigurationIsTheSnapshotsUntilTheNextRefresh) {
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    const ConfigLists lists = configListsOf(manager);
    ASSERT_TRUE(lists.read);
    ASSERT_EQ(lists.vds->getCount(), 2);
    EXPECT_EQ(lists.arrays->getCount(), 2);
    EXPECT_EQ(lists.groups->getCount(), 2);
    EXPECT_EQ(lists.spares->getCount(), 1);
    RmCfg* cfg = nullptr;
    ASSERT_EQ(manager->getConfig(&cfg), 0u);
    EXPECT_EQ(cfg->getVdList(), lists.vds);

    // A virtual drive the controller no longer has is still listed until
    // the next refresh.
    model().virtualDrives.pop_back();
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(manager->getVdList(&vds), 0u);
    EXPECT_EQ(vds->getCount(), 2);
    ASSERT_EQ(manager->refresh(), 0u);
    ASSERT_EQ(manager->getVdList(&vds), 0u);
    EXPECT_EQ(vds->getCount(), 1);
}

TEST_F(SnapShotRaidManagerTest, AVirtualDriveByIdTheCallerKeepsItsIdAndNeverOwnsTheDrive) {
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(manager->getVdList(&vds), 0u);

    // Made since the refresh: the snapshot's configuration does not have it,
    // so the data access makes a new drive, which the manager keeps until
    // the next refresh.
    sim::VirtualDriveModel added = model().virtualDrives[0];
    added.target = 2;
    added.sequence = 7;
    model().virtualDrives.push_back(added);
    VdIdCbx outside(0, 2, VdIdCbx::kNoSeqNum);
    VirtualDisk* made = nullptr;
    ASSERT_EQ(manager->getVirtualDisk(&outside, &made), 0u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(outside.getSeqNum(), 7);
    auto* madeId = dynamic_cast<VdIdCbx*>(made->getId());
    ASSERT_NE(madeId, nullptr);
    EXPECT_NE(madeId, &outside);
    EXPECT_EQ(madeId->getTargetId(), 2);

    // In the configuration: its drive, the caller's id completed.
    VdIdCbx inConfig(0, 1, VdIdCbx::kNoSeqNum);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(manager->getVirtualDisk(&inConfig, &vd), 0u);
    EXPECT_EQ(vd, vds->get(1));
    EXPECT_EQ(inConfig.getSeqNum(), model().virtualDrives[1].sequence);

    VdIdCbx unknown(0, 9, VdIdCbx::kNoSeqNum);
    VirtualDisk* none = nullptr;
    EXPECT_EQ(manager->getVirtualDisk(&unknown, &none), kFailed);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(manager->refresh(), 0u);  // the made drive goes here (the sanitizer build checks it)
}

TEST_F(SnapShotRaidManagerTest, ALoadedConfigurationReplacesTheSnapshots) {
    RaidManager* manager = startDefault();
    ASSERT_NE(manager, nullptr);
    RmCfg* before = nullptr;
    ASSERT_EQ(manager->getConfig(&before), 0u);

    // The caller's own copy of the controller's image.
    uint8_t* cached = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(CbxData::getInstance(controller())->getConfig(&cached, 0, &length), 0u);
    std::vector<uint8_t> image(cached, cached + length);
    ASSERT_EQ(manager->loadConfig(image.data()), 0u);
    RmCfg* loaded = nullptr;
    ASSERT_EQ(manager->getConfig(&loaded), 0u);
    ArrayList<Array*>* arrays = nullptr;
    ASSERT_EQ(manager->getArrayList(&arrays), 0u);
    ASSERT_EQ(arrays->getCount(), 2);
    // The drives are linked to the new arrays, not to the replaced ones.
    Array* linked = nullptr;
    ASSERT_EQ(manager->getPd(0)->getArray(&linked), 0u);
    EXPECT_EQ(linked, arrays->get(0));

    // An image that cannot be built leaves no configuration behind.
    EXPECT_EQ(manager->loadConfig(nullptr), kFailed);
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(manager->getVdList(&vds), kFailed);
    ASSERT_EQ(manager->getPd(0)->getArray(&linked), 0u);
    EXPECT_EQ(linked, nullptr);
}

// ---- Planning checks ---------------------------------------------------------------------

// A small RAID 1: array 0 keeps free space after it.
void smallRaid1(sim::ControllerModel& c) { c.virtualDrives[0].blocks = 1000000; }

DiskGroup* groupAt(RaidManager* manager, uint8_t index) {
    ArrayList<DiskGroup*>* groups = nullptr;
    if (manager->getDiskGroupList(&groups) != 0 || index >= groups->getCount()) return nullptr;
    return groups->get(index);
}

Array* arrayAt(RaidManager* manager, uint8_t index) {
    ArrayList<Array*>* arrays = nullptr;
    if (manager->getArrayList(&arrays) != 0 || index >= arrays->getCount()) return nullptr;
    return arrays->get(index);
}

TEST_F(SnapShotRaidManagerTest, AVirtualDriveCanBeAddedUntilALimitIsReached) {
    const struct {
        const char* name;
        Change change;
        uint8_t group;
        uint32_t result;
        uint8_t possible;  // 0xEE: not answered
        uint32_t lastStatus;
    } rows[] = {
        {"free space on the array", smallRaid1, 0, 0, 1, 0},
        {"the controller's limit",
         [](sim::ControllerModel& c) {
             smallRaid1(c);
             c.maxVirtualDrives = 2;
         },
         0, 0x1A, 0, 0x0201001A},
        {"the array's limit",
         [](sim::ControllerModel& c) {
             smallRaid1(c);
             c.maxVdsPerArray = 1;
         },
         0, 0x1A, 0, 0x0201001A},
        // A full array is answered as the space computation answers it,
        // without a firmware status.
        {"no free space", nullptr, 0, 0x1A, 0xEE, 0},
        {"a member rebuilding",
         [](sim::ControllerModel& c) { c.drives[3].state = code(DriveState::Rebuild); }, 1, 0x1C, 0xEE, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RaidManager::deleteAll();
        RaidManager* manager = startDefault(row.change);
        ASSERT_NE(manager, nullptr);
        DiskGroup* group = groupAt(manager, row.group);
        ASSERT_NE(group, nullptr);
        takeLastStatus();
        uint8_t possible = 0xEE;
        EXPECT_EQ(manager->isVdAddPossible(group, &possible), row.result);
        EXPECT_EQ(possible, row.possible);
        EXPECT_EQ(takeLastStatus(), row.lastStatus);
    }
}

TEST_F(SnapShotRaidManagerTest, ANewConfigurationNeedsRoomAndAnUnconfiguredGoodDrive) {
    RaidManager* manager = startDefault([](sim::ControllerModel& c) { c.drives[6].piEligible = true; });
    ASSERT_NE(manager, nullptr);
    uint8_t possible = 0xEE;
    uint8_t nonPi = 0xEE;
    EXPECT_EQ(manager->isConfigPossible(&possible, &nonPi), 0u);
    EXPECT_EQ(possible, 1);
    EXPECT_EQ(nonPi, 1);  // drive 5 cannot carry protection information

    model().drives[5].piEligible = true;
    ASSERT_EQ(manager->refresh(), 0u);
    EXPECT_EQ(manager->isConfigPossible(&possible, &nonPi), 0u);
    EXPECT_EQ(nonPi, 0);

    model().drives[5].state = code(DriveState::UnconfiguredBad);
    model().drives[6].state = code(DriveState::Failed);
    ASSERT_EQ(manager->refresh(), 0u);
    EXPECT_EQ(manager->isConfigPossible(&possible, &nonPi), 0x0Bu);
    EXPECT_EQ(possible, 0);

    // At the controller's limit of virtual drives; the run's result then
    // carries the same status.
    model().drives[5].state = code(DriveState::UnconfiguredGood);
    model().maxVirtualDrives = 2;
    ASSERT_EQ(manager->refresh(), 0u);
    possible = 0xEE;
    EXPECT_EQ(manager->isConfigPossible(&possible, &nonPi), 0x1Au);
    EXPECT_EQ(possible, 0);
    DiskGroup* group = groupAt(manager, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(manager->isVdAddPossible(group, &possible), 0x1Au);
    EXPECT_EQ(manager->takeLastFirmwareStatus(), 0x1Au);

    uint8_t configurable = 0xEE;
    EXPECT_EQ(manager->isConfigurable(manager->getPd(5), &configurable), 0u);
    EXPECT_EQ(configurable, 1);
    EXPECT_EQ(manager->isConfigurable(manager->getPd(6), &configurable), 0u);
    EXPECT_EQ(configurable, 0);
}

// Drive 7, the global spare, is made a SATA disk like the RAID 5's members.
void sataSpare(sim::ControllerModel& c) {
    c.drives[7].interface = static_cast<uint8_t>(DriveInterface::Sata);
}

TEST_F(SnapShotRaidManagerTest, ADriveReplacesAnotherOnlyWhenItMayServeItsArray) {
    const struct {
        const char* name;
        Change change;
        uint16_t a;
        uint16_t b;
        uint8_t replaces;
    } rows[] = {
        {"a global spare", sataSpare, 2, 7, 1},
        {"a smaller global spare",
         [](sim::ControllerModel& c) {
             sataSpare(c);
             c.drives[7].blocks = c.drives[2].blocks / 2;
         },
         2, 7, 0},
        {"a spare dedicated to the array",
         [](sim::ControllerModel& c) {
             sataSpare(c);
             c.spares[0].type = static_cast<uint8_t>(sim::SpareType::Dedicated);
             c.spares[0].arrays = {1};
         },
         2, 7, 1},
        {"a spare dedicated to another array",
         [](sim::ControllerModel& c) {
             sataSpare(c);
             c.spares[0].type = static_cast<uint8_t>(sim::SpareType::Dedicated);
             c.spares[0].arrays = {0};
         },
         2, 7, 0},
        {"a hot-spare state without a spare",
         [](sim::ControllerModel& c) {
             sataSpare(c);
             c.spares.clear();
         },
         2, 7, 0},
        {"an unconfigured good drive",
         [](sim::ControllerModel& c) {
             c.drives[6].media = static_cast<uint8_t>(DriveMedia::Hdd);
             c.drives[6].blocks = c.drives[2].blocks;
         },
         2, 6, 1},
        {"a drive of a kind the array cannot take", nullptr, 2, 5, 0},
        {"a drive in no array", sataSpare, 7, 2, 0},
        // A spare that stands in an array gives its place back to an online
        // drive that allows it (allowed-operation bit 14).
        {"back to an online drive",
         [](sim::ControllerModel& c) {
             c.drives[2].state = code(DriveState::HotSpare);
             c.drives[3].infoOps = 1u << 14;
         },
         2, 3, 1},
        {"back to an online drive that does not allow it",
         [](sim::ControllerModel& c) { c.drives[2].state = code(DriveState::HotSpare); }, 2, 3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RaidManager::deleteAll();
        RaidManager* manager = startDefault(row.change);
        ASSERT_NE(manager, nullptr);
        uint8_t replaces = 0xEE;
        EXPECT_EQ(manager->canReplaceDrive(manager->getPd(row.a), manager->getPd(row.b), &replaces), 0u);
        EXPECT_EQ(replaces, row.replaces);
    }
}

TEST_F(SnapShotRaidManagerTest, SparesServeRedundantArraysOfTheirKindAndSize) {
    RaidManager* manager = startDefault([](sim::ControllerModel& c) {
        c.drives[6].media = static_cast<uint8_t>(DriveMedia::Hdd);
        c.drives[6].blocks = c.drives[2].blocks;
    });
    ASSERT_NE(manager, nullptr);
    Array* raid1 = arrayAt(manager, 0);
    Array* raid5 = arrayAt(manager, 1);
    ASSERT_TRUE(raid1 && raid5);
    ArrayList<Spare*>* spares = nullptr;
    ASSERT_EQ(manager->getSpareList(&spares), 0u);
    ASSERT_EQ(spares->getCount(), 1);
    Spare* spare = spares->get(0);

    const struct {
        const char* name;
        PhysicalDevice* pd;
        Array* array;
        uint8_t dedicated;
    } rows[] = {
        {"a SATA disk for the SATA RAID 5", manager->getPd(6), raid5, 1},
        {"a SATA disk for the SAS RAID 1", manager->getPd(6), raid1, 1},  // disks may mix
        {"an SSD for disks", manager->getPd(5), raid5, 0},
        {"a drive that is not unconfigured good", manager->getPd(7), raid1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t answer = 0xEE;
        EXPECT_EQ(manager->canBeDedicatedSpare(row.pd, row.array, &answer), 0u);
        EXPECT_EQ(answer, row.dedicated);
    }
    uint8_t answer = 0xEE;
    EXPECT_EQ(manager->canBeSpareFor(spare, raid1, &answer), 0u);
    EXPECT_EQ(answer, 1);

    // Smaller than the members, or for an array without redundancy: no.
    model().drives[6].blocks = model().drives[2].blocks / 2;
    model().drives[7].blocks = model().drives[0].blocks / 2;
    model().virtualDrives[1].level = static_cast<uint8_t>(sim::RaidLevel::Raid0);
    ASSERT_EQ(manager->refresh(), 0u);
    raid1 = arrayAt(manager, 0);
    raid5 = arrayAt(manager, 1);
    ASSERT_EQ(manager->getSpareList(&spares), 0u);
    spare = spares->get(0);
    EXPECT_EQ(manager->canBeDedicatedSpare(manager->getPd(6), raid1, &answer), 0u);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(manager->canBeSpareFor(spare, raid1, &answer), 0u);
    EXPECT_EQ(answer, 0);
    model().drives[6].blocks = model().drives[2].blocks;
    ASSERT_EQ(manager->refresh(), 0u);
    EXPECT_EQ(manager->canBeDedicatedSpare(manager->getPd(6), arrayAt(manager, 1), &answer), 0u);
    EXPECT_EQ(answer, 0);  // the array is a RAID 0 now
}

// Spans of drives, by device id, as the configuration commands give them.
class Spans {
public:
    Spans(RaidManager* manager, std::vector<std::vector<uint16_t>> spans) : list_(4) {
        for (const std::vector<uint16_t>& ids : spans) {
            auto* span = new PdList(4);
            for (uint16_t id : ids) span->add(manager->getPd(id));
            list_.add(span);
        }
    }
    ~Spans() {
        for (uint8_t i = 0; i < list_.getCount(); ++i) delete list_.get(i);
    }
    ArrayList<PdList*>* get() { return &list_; }

private:
    ArrayList<PdList*> list_;
};

TEST_F(SnapShotRaidManagerTest, SpansNameANewDiskGroupOrTheOneTheirArraysMake) {
    RaidManager* manager = startDefault(smallRaid1);
    ASSERT_NE(manager, nullptr);
    const struct {
        const char* name;
        std::vector<std::vector<uint16_t>> spans;
        uint32_t result;
        int group;  // -1: none (a new one); -2: not answered
    } rows[] = {
        {"no span", {}, 7, -2},
        {"an empty span", {{0, 1}, {}}, 7, -2},
        {"spans of different sizes", {{0, 1}, {2}}, 3, -2},
        {"unconfigured good drives", {{5}, {6}}, 0, -1},
        {"new and configured drives", {{5, 0}}, 1, -2},
        {"the RAID 1's array", {{1, 0}}, 0, 0},
        {"the RAID 5's array", {{2, 3, 4}}, 0, 1},
        {"a drive outside the array", {{0, 7}}, 5, -2},
        {"part of an array", {{2, 3}}, 5, -2},
        {"two arrays of two groups", {{0, 1}, {2, 3}}, 5, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Spans spans(manager, row.spans);
        DiskGroup* sentinel = reinterpret_cast<DiskGroup*>(&spans);
        DiskGroup* group = sentinel;
        EXPECT_EQ(manager->findDiskGroupForSpans(spans.get(), &group), row.result);
        DiskGroup* expected = row.group == -2   ? sentinel
                              : row.group == -1 ? nullptr
                                                : groupAt(manager, static_cast<uint8_t>(row.group));
        EXPECT_EQ(group, expected);
    }
    DiskGroup* group = nullptr;
    EXPECT_EQ(manager->findDiskGroupForSpans(nullptr, &group), 6u);
    ArrayList<PdList*> withNull(4);
    withNull.add(nullptr);
    EXPECT_EQ(manager->findDiskGroupForSpans(&withNull, &group), 6u);
}

TEST_F(SnapShotRaidManagerTest, ADegradedArrayMissingAMemberStillNamesItsGroup) {
    // Drive 1 is gone: array 0 holds a missing member.
    RaidManager* manager = startDefault([](sim::ControllerModel& c) {
        c.drives.erase(c.drives.begin() + 1);
        c.virtualDrives[0].state = static_cast<uint8_t>(sim::VdState::Degraded);
    });
    ASSERT_NE(manager, nullptr);
    Spans spans(manager, {{0}});
    DiskGroup* group = nullptr;
    EXPECT_EQ(manager->findDiskGroupForSpans(spans.get(), &group), 0u);
    EXPECT_EQ(group, groupAt(manager, 0));
    // Neither asking after the missing member nor a lookup that passes it
    // leaves a failure for the run's exit code.
    EXPECT_EQ(takeLastStatus(), 0u);
    EXPECT_NE(manager->getPd(0x1234), nullptr);
    EXPECT_EQ(takeLastStatus(), 0u);
    uint16_t encl = 0;
    EXPECT_EQ(manager->getSingleEnclosureId(&encl), 0u);
    EXPECT_EQ(encl, kEnclosure);

    // A virtual drive that reads optimal gets no such leniency.
    model().virtualDrives[0].state = static_cast<uint8_t>(sim::VdState::Optimal);
    ASSERT_EQ(manager->refresh(), 0u);
    Spans again(manager, {{0}});
    EXPECT_EQ(manager->findDiskGroupForSpans(again.get(), &group), 5u);
}

// A RAID 10 over array 0 (drives 0 and 1) and array 2 (drives 5 and 6, made
// disks of the same size): one disk group of two arrays. Alone on its
// arrays, a spanned drive is taken to fill them.
void spannedRaid10(sim::ControllerModel& c) {
    for (uint16_t d : {5, 6}) {
        c.drives[d].interface = c.drives[0].interface;
        c.drives[d].media = c.drives[0].media;
        c.drives[d].blocks = c.drives[0].blocks;
        c.drives[d].state = code(DriveState::Online);
    }
    c.arrays.push_back(sim::newArray(2, {5, 6}));
    c.virtualDrives[0].level = static_cast<uint8_t>(sim::RaidLevel::Raid10);
    c.virtualDrives[0].spans = {0, 2};
    c.virtualDrives[0].blocks = 2000000;
}

// The same with a second, small RAID 10 on both arrays: each keeps the
// same free space after the two.
void twoSpannedRaid10s(sim::ControllerModel& c) {
    spannedRaid10(c);
    sim::VirtualDriveModel v = c.virtualDrives[0];
    v.target = 2;
    v.blocks = 20000;
    c.virtualDrives.push_back(v);
}

TEST_F(SnapShotRaidManagerTest, TheArraysOfASpannedGroupMustOfferTheSameFreeSpace) {
    const struct {
        const char* name;
        Change change;
        std::vector<std::vector<uint16_t>> spans;
        uint32_t result;
    } rows[] = {
        {"the same free space", twoSpannedRaid10s, {{0, 1}, {5, 6}}, 0},
        {"one span of two", twoSpannedRaid10s, {{0, 1}}, 10},
        {"no free space", spannedRaid10, {{0, 1}, {5, 6}}, 0x0B},
        // A third virtual drive on array 2 alone takes space array 0 keeps.
        {"different free space",
         [](sim::ControllerModel& c) {
             twoSpannedRaid10s(c);
             sim::VirtualDriveModel v = c.virtualDrives[1];
             v.target = 3;
             v.level = static_cast<uint8_t>(sim::RaidLevel::Raid1);
             v.spans = {2};
             v.blocks = 1000;
             c.virtualDrives.push_back(v);
         },
         {{0, 1}, {5, 6}},
         0x0C},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RaidManager::deleteAll();
        RaidManager* manager = startDefault(row.change);
        ASSERT_NE(manager, nullptr);
        Spans spans(manager, row.spans);
        DiskGroup* group = nullptr;
        EXPECT_EQ(manager->findDiskGroupForSpans(spans.get(), &group), row.result);
        EXPECT_EQ(group, row.result == 0 ? groupAt(manager, 0) : nullptr);
    }
}

}  // namespace

namespace {

size_t countOf(ArrayList<Array*>* list) { return list != nullptr ? list->getCount() : 0; }

uint16_t idOf(PhysicalDevice* pd) {
    auto* id = pd != nullptr ? dynamic_cast<PdIdCbx*>(pd->getId()) : nullptr;
    return id != nullptr ? id->getDeviceId() : 0;
}

}  // namespace

// The `levels` host as the manager sees it after one refresh: a virtual
// drive of every level, RAID 5 twice on one array, 10, 50 and 60 spanned
// over two arrays each, a mirror with a pulled member, two SSD cache
// volumes, a global and a dedicated spare, a JBOD, a shielded, a failed and
// a foreign drive, and four unconfigured good ones.
TEST_F(SnapShotRaidManagerTest, TheLevelsHostAsObjects) {
    startPreset("levels");
    RaidManager* manager = RaidManager::getInstance(controller());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0u);

    const ConfigLists lists = configListsOf(manager);
    ASSERT_TRUE(lists.read);
    ArrayList<Array*>* arrays = lists.arrays;
    ArrayList<DiskGroup*>* groups = lists.groups;
    EXPECT_EQ(lists.vds->getCount(), 11);
    EXPECT_EQ(arrays->getCount(), 13);
    // One group per virtual drive that brings arrays of its own: the second
    // RAID 5 joins the first's.
    ASSERT_EQ(groups->getCount(), 10);
    EXPECT_EQ(lists.spares->getCount(), 1) << "the global spare only";

    // Groups in the order of their virtual drives: scratch, boot, home (with
    // share), archive, db, media, vault, backup and the two cache volumes.
    const size_t groupArrays[] = {1, 1, 1, 1, 2, 2, 2, 1, 1, 1};
    for (uint8_t g = 0; g < groups->getCount(); ++g) {
        ArrayList<Array*>* inGroup = nullptr;
        EXPECT_EQ(groups->get(g)->getArrayList(&inGroup), 0u);
        EXPECT_EQ(countOf(inGroup), groupArrays[g]) << int(g);
    }
    ArrayList<VirtualDisk*>* onParity = nullptr;
    ASSERT_EQ(arrays->get(2)->getVdList(&onParity), 0u);
    EXPECT_EQ(onParity->getCount(), 2);

    // The dedicated spare is reached through the mirror it serves.
    ArrayList<Spare*>* dedicated = nullptr;
    ASSERT_EQ(arrays->get(1)->getDedicatedSpareList(&dedicated), 0u);
    EXPECT_EQ(dedicated->getCount(), 1);

    // The pulled member keeps its row, under the missing id.
    PdList* backup = nullptr;
    ASSERT_EQ(arrays->get(10)->getPdList(&backup), 0u);
    ASSERT_EQ(backup->getCount(), 2);
    EXPECT_EQ(idOf(backup->get(1)), 0xFFFF);

    // Unconfigured: both spares, four good, the failed and the foreign one;
    // the JBOD drive has a list of its own; the shielded one is in neither.
    PdList* unconfigured = nullptr;
    PdList* jbod = nullptr;
    PdList* all = nullptr;
    ASSERT_EQ(manager->getUnconfiguredPdList(&unconfigured), 0u);
    ASSERT_EQ(manager->getJbodPdList(&jbod), 0u);
    ASSERT_EQ(manager->getPdList(&all), 0u);
    EXPECT_EQ(unconfigured->getCount(), 8);
    EXPECT_EQ(jbod->getCount(), 1);
    EXPECT_EQ(all->getCount(), 8 + 1 + 34) << "and the 34 rows of the arrays";

    uint8_t cacheVolumes = 0;
    uint8_t cacheState = 0;
    EXPECT_EQ(manager->getSsdCacheVdCount(&cacheVolumes), 0u);
    EXPECT_EQ(manager->getSsdCacheVdState(&cacheState), 0u);
    EXPECT_EQ(cacheVolumes, 2);
    EXPECT_EQ(cacheState, 2) << "one of them writes back";
}
