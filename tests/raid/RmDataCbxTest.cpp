// The firmware data access's drive lookups on the simulated controller: one
// drive object per device id until the next refresh, the lists of
// unconfigured, JBOD and member drives, and the enclosure list.
#include <gtest/gtest.h>

#include <vector>

#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataCbx.h"
#include "sim/SimModel.h"
#include "sim/SimPresets.h"

namespace {

using sim::DriveState;

class RmDataCbxTest : public vxtest::RaidTest {
protected:
    // The default controller: a RAID 1 of drives 0 and 1, a RAID 5 of 2, 3
    // and 4, drives 5 and 6 unconfigured, drive 7 a global spare; all in
    // enclosure 252, drive n in slot n.
    void startDefault(void (*change)(sim::ControllerModel&) = nullptr) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        if (change != nullptr) change(s.controllers[0]);
        start(s);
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

    RmData* data_ = nullptr;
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

}  // namespace
