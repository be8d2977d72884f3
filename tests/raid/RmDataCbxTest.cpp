// The firmware data access on the simulated controller: one drive object per
// device id until the next refresh, the lists of unconfigured, JBOD and
// member drives, the enclosure list, the secured drives, the virtual drives
// and the SSD cache volumes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/model/SimFault.h"
#include "sim/model/SimModel.h"

namespace {

using sim::DriveState;

class RmDataCbxTest : public vxtest::RaidTest {
protected:
    // The default controller: a RAID 1 of drives 0 and 1, a RAID 5 of 2, 3
    // and 4, drives 5 and 6 unconfigured, drive 7 a global spare; all in
    // enclosure 252, drive n in slot n.
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        startPreset("default", change);
        registerRaidCreators();
        data_ = RmDataCbx::create(controller());
        ASSERT_NE(data_, nullptr);
        ASSERT_EQ(data_->clearCache(), 0u);
    }
    void TearDown() override { delete data_; }

    static std::vector<uint16_t> ids(ArrayList<PhysicalDevice*>* list) {
        std::vector<uint16_t> out;
        for (uint8_t i = 0; i < list->getCount(); ++i) {
            uint16_t id = 0xFFFF;
            EXPECT_EQ(list->get(i)->getDeviceId(&id), 0u);
            out.push_back(id);
        }
        return out;
    }

    void failAlways(uint32_t opcode, uint8_t status) { failWith(opcode, status, sim::Fault::kAlways); }

    RmData* data_ = nullptr;
};

// An id of another firmware interface.
class OtherVdId : public VdId {
public:
    OtherVdId() : VdId(1) {}
    string toString() const override { return string(); }
    uint16_t getTargetId() const override { return 1; }
    bool equals(const RaidElementId*) const override { return false; }
};

TEST_F(RmDataCbxTest, OneDriveObjectPerDeviceIdUntilTheNextRefresh) {
    startDefault();
    PhysicalDevice* three = data_->getPd(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(data_->getPd(3), three);
    uint16_t id = 0;
    EXPECT_EQ(three->getDeviceId(&id), 0u);
    EXPECT_EQ(id, 3);

    // An id the firmware does not know still gets an object, kept too.
    PhysicalDevice* unknown = data_->getPd(77);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(data_->getPd(77), unknown);
    uint8_t absent = 0;
    EXPECT_EQ(unknown->isNotPresent(&absent), 0u);
    EXPECT_EQ(absent, 1);

    EnclSlotId at(252, 4);
    PhysicalDevice* bySlot = data_->getPdByEnclSlot(&at);
    ASSERT_NE(bySlot, nullptr);
    EXPECT_EQ(bySlot->getDeviceId(&id), 0u);
    EXPECT_EQ(id, 4);
    EnclSlotId empty(252, 9);
    EXPECT_EQ(data_->getPdByEnclSlot(&empty), nullptr);
}

// Before any refresh the drive cache is filled first: the drive comes from
// the drive list, with its place, not as a bare device id.
TEST_F(RmDataCbxTest, ALookupBeforeTheFirstRefreshFillsTheDriveCache) {
    startDefault();
    delete data_;
    data_ = RmDataCbx::create(controller());
    ASSERT_NE(data_, nullptr);
    PhysicalDevice* three = data_->getPd(3);
    ASSERT_NE(three, nullptr);
    auto* id = dynamic_cast<PdIdCbx*>(three->getId());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getSlotNumber(), 3);
    EXPECT_EQ(id->getEnclDeviceId(), 252);
    EnclSlotId at(252, 4);
    EXPECT_EQ(data_->getPdByEnclSlot(&at), data_->getPd(4));
}

TEST_F(RmDataCbxTest, UnconfiguredDrivesLeaveOutMembersJbodAndShieldedOnes) {
    startDefault([](sim::ControllerModel& c) {
        c.drives[5].state = static_cast<uint8_t>(DriveState::Failed);
        c.drives[6].state = static_cast<uint8_t>(DriveState::Jbod);
    });
    ArrayList<PhysicalDevice*>* list = nullptr;
    ASSERT_EQ(data_->getUnconfiguredPdList(&list), 0u);
    // The failed drive and the spare in no array stay; members and JBOD go.
    EXPECT_EQ(ids(list), (std::vector<uint16_t>{5, 7}));
    delete list;
    model().drives[5].state = static_cast<uint8_t>(DriveState::Shield);
    ASSERT_EQ(data_->clearCache(), 0u);
    ASSERT_EQ(data_->getUnconfiguredPdList(&list), 0u);
    EXPECT_EQ(ids(list), std::vector<uint16_t>{7});
    delete list;

    ASSERT_EQ(data_->getJbodPdList(&list), 0u);
    EXPECT_EQ(ids(list), std::vector<uint16_t>{6});
    delete list;

    uint16_t count = 0;
    ASSERT_EQ(data_->getPdCount(&count), 0u);
    EXPECT_EQ(count, 8);  // the enclosure is not a drive
}

TEST_F(RmDataCbxTest, TheMembersOfAVirtualDriveInRowOrder) {
    startDefault();
    ArrayList<PhysicalDevice*> members(4);
    ASSERT_EQ(data_->getVdPdList(&members, 1), 0u);
    EXPECT_EQ(ids(&members), (std::vector<uint16_t>{2, 3, 4}));
    ArrayList<PhysicalDevice*> none(4);
    ASSERT_EQ(data_->getVdPdList(&none, 9), 0u);
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(data_->getVdPdList(nullptr, 1), kFailed);
}

TEST_F(RmDataCbxTest, TheEnclosureListIsReadOnce) {
    startDefault();
    forgetTrace();
    uint32_t count = 0;
    ASSERT_EQ(data_->getEnclosureCount(&count), 0u);
    EXPECT_EQ(count, 1u);
    uint16_t id = 0;
    ASSERT_EQ(data_->getEnclosureDeviceId(0, &id), 0u);
    EXPECT_EQ(id, 252);
    EXPECT_EQ(data_->getEnclosureDeviceId(1, &id), kFailed);  // never past the list
    uint8_t field = 0xAA;
    EXPECT_EQ(data_->getEnclosureField13(999, &field), 0u);
    EXPECT_EQ(field, 0xAA);  // no such enclosure: unchanged
    EXPECT_EQ(sent(kDcmdEnclGetList), 1u);
}

TEST_F(RmDataCbxTest, AControllerWithoutDrivesHasEmptyLists) {
    startDefault([](sim::ControllerModel& c) {
        c.spares.clear();
        c.virtualDrives.clear();
        c.arrays.clear();
        c.drives.clear();
    });
    ArrayList<PhysicalDevice*>* list = nullptr;
    ASSERT_EQ(data_->getPdList(&list), 0u);
    EXPECT_EQ(list->getCount(), 0);
    delete list;
    ASSERT_EQ(data_->getUnconfiguredPdList(&list), 0u);
    EXPECT_EQ(list->getCount(), 0);
    delete list;
}

TEST_F(RmDataCbxTest, SecuredDrivesAreCountedFromTheirSecurityBits) {
    startDefault([](sim::ControllerModel& c) {
        c.drives[4].foreignKey = true;  // not locked: not counted
        c.drives[5].foreignKey = c.drives[5].locked = true;
        c.drives[6].foreignKey = c.drives[6].locked = c.drives[6].needsKeyManager = true;
        c.drives[7].locked = c.drives[7].needsKeyManager = true;  // the controller's own key
    });
    uint16_t count = 0xFFFF;
    ASSERT_EQ(data_->getForeignLockedPdCount(&count), 0u);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(data_->getEkmAttentionPdCount(&count), 0u);
    EXPECT_EQ(count, 1);
}

// The target ids of the default controller are 0 and 1; here the second is
// 3, so that a target id and a place in the list differ.
TEST_F(RmDataCbxTest, AVirtualDriveIsCompletedFromTheLogicalDriveList) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives[1].target = 3;
        c.virtualDrives[1].sequence = 42;
    });
    uint8_t count = 0;
    ASSERT_EQ(data_->getVdCount(&count), 0u);
    EXPECT_EQ(count, 2);

    VdIdCbx id(0, 3, VdIdCbx::kNoSeqNum);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(data_->getVirtualDisk(&id, &vd), 0u);
    EXPECT_EQ(id.getSeqNum(), 42);  // the caller's id, completed in place
    auto* own = dynamic_cast<VdIdCbx*>(vd->getId());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &id);  // the drive holds a copy of its own
    EXPECT_EQ(own->getTargetId(), 3);
    EXPECT_EQ(own->getSeqNum(), 42);
    delete vd;

    // An id without target names the drive by its place in the list; the
    // place after the last is refused.
    VdIdCbx second(0, 0xFFFF, VdIdCbx::kNoSeqNum);
    second.setVdNumber(1);
    ASSERT_EQ(data_->getVirtualDisk(&second, &vd), 0u);
    EXPECT_EQ(second.getTargetId(), 3);
    EXPECT_EQ(second.getSeqNum(), 42);
    delete vd;
    VdIdCbx past(0, 0xFFFF, VdIdCbx::kNoSeqNum);
    past.setVdNumber(2);
    EXPECT_EQ(data_->getVirtualDisk(&past, &vd), kFailed);

    VdIdCbx unknown(0, 2, VdIdCbx::kNoSeqNum);
    EXPECT_EQ(data_->getVirtualDisk(&unknown, &vd), kFailed);
    VdIdCbx above(0, 255, VdIdCbx::kNoSeqNum);
    EXPECT_EQ(data_->getVirtualDisk(&above, &vd), kFailed);
    OtherVdId other;
    EXPECT_EQ(data_->getVirtualDisk(&other, &vd), kFailed);
    EXPECT_EQ(data_->getVirtualDisk(nullptr, &vd), kFailed);
}

TEST_F(RmDataCbxTest, CompletingAnIdFillsOnlyAMissingSequenceNumber) {
    startDefault([](sim::ControllerModel& c) { c.virtualDrives[1].sequence = 42; });
    struct Case {
        uint16_t target;
        uint16_t seq;
        uint8_t enable;
        uint32_t status;
        uint16_t seqAfter;
    } cases[] = {
        {1, VdIdCbx::kNoSeqNum, 1, 0, 42},
        {1, 7, 1, 0, 7},                                          // already set
        {5, VdIdCbx::kNoSeqNum, 1, 0, VdIdCbx::kNoSeqNum},        // not listed
        {1, VdIdCbx::kNoSeqNum, 0, kFailed, VdIdCbx::kNoSeqNum},  // refused
        {255, VdIdCbx::kNoSeqNum, 1, kFailed, VdIdCbx::kNoSeqNum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.seq << " " << int(c.enable));
        VdIdCbx id(0, c.target, c.seq);
        EXPECT_EQ(data_->completeVdId(&id, nullptr, c.enable), c.status);
        EXPECT_EQ(id.getSeqNum(), c.seqAfter);
    }
    EXPECT_EQ(data_->completeVdId(nullptr, nullptr, 1), kFailed);
    OtherVdId other;
    EXPECT_EQ(data_->completeVdId(&other, nullptr, 1), kFailed);
}

TEST_F(RmDataCbxTest, VirtualDrivesSortByNumber) {
    startDefault([](sim::ControllerModel& c) {
        sim::VirtualDriveModel third = c.virtualDrives[1];
        third.target = 2;
        c.virtualDrives.push_back(third);
    });
    ArrayList<VirtualDisk*> list(4);
    for (uint16_t target : {2, 0, 2, 1}) {
        VdIdCbx id(0, target, VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        ASSERT_EQ(data_->getVirtualDisk(&id, &vd), 0u);
        list.add(vd);
    }
    ASSERT_EQ(data_->sortVdList(&list), 0u);
    std::vector<uint16_t> targets;
    for (uint8_t i = 0; i < list.getCount(); ++i) {
        targets.push_back(static_cast<VdIdCbx*>(list.get(i)->getId())->getTargetId());
        delete list.get(i);
    }
    EXPECT_EQ(targets, (std::vector<uint16_t>{0, 1, 2, 2}));
    EXPECT_EQ(data_->sortVdList(nullptr), kFailed);
}

TEST_F(RmDataCbxTest, AVirtualDriveIsInTheConfigurationByItsTargetId) {
    startDefault();
    EXPECT_TRUE(data_->isVdInConfig(1, 0));
    EXPECT_FALSE(data_->isVdInConfig(2, 0));
    failAlways(kDcmdCfgRead, 0x0C);
    EXPECT_TRUE(data_->isVdInConfig(1, 0));   // the kept image
    EXPECT_FALSE(data_->isVdInConfig(1, 1));  // read again: unreadable
}

// No snapshot view holds a target id: the probe is the whole list.
TEST_F(RmDataCbxTest, TheTargetIdsOfSnapshotViews) {
    startDefault();
    forgetTrace();
    uint8_t* list = nullptr;
    ASSERT_EQ(data_->getLdListQuery(&list), 0u);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(getLe32(list + 4), 0u);
    vxFree(list);
    EXPECT_EQ(mailboxes(kDcmdLdQueryTargetIds), std::vector<uint32_t>{2});
    EXPECT_EQ(lengths(kDcmdLdQueryTargetIds), std::vector<uint32_t>{12});

    // A probe that announces two ids is followed by a read of twelve bytes
    // per id.
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdLdQueryTargetIds;
    f.offset = 4;
    f.value = 2;
    state().addFault(f);
    forgetTrace();
    ASSERT_EQ(data_->getLdListQuery(&list), 0u);
    vxFree(list);
    EXPECT_EQ(lengths(kDcmdLdQueryTargetIds), (std::vector<uint32_t>{12, 24}));
}

// Each call reads the information of every virtual drive, up to the first
// SSD cache volume that caches writes when only the state is asked.
TEST_F(RmDataCbxTest, SsdCacheVolumesAreCountedAndTheirWritePolicyGivesTheState) {
    startDefault([](sim::ControllerModel& c) {
        sim::VirtualDriveModel third = c.virtualDrives[1];
        third.target = 2;
        c.virtualDrives.push_back(third);
    });
    using W = sim::WritePolicy;
    struct Volume {
        bool ssdCache;
        W write;
    };
    struct Case {
        const char* name;
        Volume vds[3];
        uint8_t count;
        uint8_t state;
        size_t stateReads;
    } cases[] = {
        {"none", {{false, W::WriteBack}, {false, W::WriteBack}, {false, W::WriteBack}}, 0, 0, 3},
        {"write-through", {{true, W::WriteThrough}, {false, W::WriteBack}, {true, W::WriteThrough}}, 2, 1, 3},
        {"write-back after write-through",
         {{true, W::WriteThrough}, {true, W::WriteBack}, {true, W::WriteThrough}},
         3,
         2,
         2},
        {"always write back first",
         {{true, W::AlwaysWriteBack}, {false, W::WriteBack}, {true, W::WriteThrough}},
         2,
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < 3; ++i) {
            model().virtualDrives[i].ssdCache = c.vds[i].ssdCache;
            model().virtualDrives[i].writePolicy = static_cast<uint8_t>(c.vds[i].write);
        }
        uint8_t count = 0xFF;
        ASSERT_EQ(data_->getSsdCacheVdCount(&count), 0u);
        EXPECT_EQ(count, c.count);
        forgetTrace();
        uint8_t state = 0xFF;
        ASSERT_EQ(data_->getSsdCacheVdState(&state), 0u);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(sent(kDcmdLdGetInfo), c.stateReads);
    }
}

// Each reading operation returns the status of the list read that failed.
TEST_F(RmDataCbxTest, FirmwareStatusesOfTheListReadsAreReturned) {
    startDefault();
    struct Case {
        const char* name;
        uint32_t opcode;
        std::function<uint32_t(RmData*)> call;
    } cases[] = {
        {"vd count", kDcmdLdGetList,
         [](RmData* d) {
             uint8_t n = 0;
             return d->getVdCount(&n);
         }},
        {"virtual disk", kDcmdLdGetList,
         [](RmData* d) {
             VdIdCbx id(0, 1, VdIdCbx::kNoSeqNum);
             VirtualDisk* vd = nullptr;
             return d->getVirtualDisk(&id, &vd);
         }},
        {"complete id", kDcmdLdGetList,
         [](RmData* d) {
             VdIdCbx id(0, 1, VdIdCbx::kNoSeqNum);
             return d->completeVdId(&id, nullptr, 1);
         }},
        {"ssd cache count", kDcmdLdGetInfo,
         [](RmData* d) {
             uint8_t n = 0;
             return d->getSsdCacheVdCount(&n);
         }},
        {"ssd cache state", kDcmdLdGetList,
         [](RmData* d) {
             uint8_t n = 0;
             return d->getSsdCacheVdState(&n);
         }},
        {"view targets", kDcmdLdQueryTargetIds,
         [](RmData* d) {
             uint8_t* l = nullptr;
             return d->getLdListQuery(&l);
         }},
        {"foreign locked", kDcmdPdGetList,
         [](RmData* d) {
             uint16_t n = 0;
             return d->getForeignLockedPdCount(&n);
         }},
        {"key manager", kDcmdPdGetList,
         [](RmData* d) {
             uint16_t n = 0;
             return d->getEkmAttentionPdCount(&n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().faults.clear();
        failAlways(c.opcode, 0x0C);
        data_->clearCache();
        EXPECT_EQ(c.call(data_), 0x0Cu);
    }
}

}  // namespace
