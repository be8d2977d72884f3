// The snapshot RAID manager on the simulated controller: what one refresh
// reads and keeps, the lookups and forwards answered from the snapshot, and
// the planning checks over the configuration it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "core/ArrayList.h"
#include "core/CBFunctor.h"
#include "core/EnclSlotId.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "raid/Spare.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/SimModel.h"
#include "sim/SimPresets.h"

namespace {

using sim::DriveInterface;
using sim::DriveMedia;
using sim::DriveState;
using PdList = ArrayList<PhysicalDevice*>;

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
        sim::HostState s;
        EXPECT_TRUE(sim::SimPresets::build("default", s));
        if (change != nullptr) change(s.controllers[0]);
        start(s);
        RaidManager* manager = RaidManager::getInstance(controller());
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr) {
            EXPECT_EQ(manager->refresh(), 0u);
        }
        return manager;
    }

    void failAlways(uint32_t opcode, uint8_t status, int32_t times = sim::Fault::kAlways) {
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = opcode;
        f.status = status;
        f.remaining = times;
        state().addFault(f);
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

}  // namespace
