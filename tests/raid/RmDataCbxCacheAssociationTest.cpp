// The SSD-cache association list changed one target id at a time through the
// firmware data access: what is sent (a list whose length agrees with its
// own size and count), what is not sent, and what the firmware keeps.
#include <gtest/gtest.h>

#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxData.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmDataCbx.h"
#include "sim/model/SimModel.h"

namespace {

// The default controller (virtual drives 0 and 1) with an SSD cache volume,
// target 2, that caches `cached`.
class RmDataCbxCacheAssociationTest : public vxtest::RaidTest {
protected:
    void startWith(std::vector<uint32_t> cached) {
        startPreset("default", [&cached](sim::ControllerModel& c) {
            c.ssdCacheAssociationSupported = true;
            sim::VirtualDriveModel cache = c.virtualDrives[1];
            cache.target = 2;
            cache.ssdCache = true;
            cache.cachedTargets = cached;
            c.virtualDrives.push_back(cache);
        });
        registerRaidCreators();
        data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
        ASSERT_NE(data_, nullptr);
    }
    void TearDown() override { delete data_; }
    std::vector<uint32_t>& cached() { return model().virtualDrives[2].cachedTargets; }

    RmDataCbx* data_ = nullptr;
};

TEST_F(RmDataCbxCacheAssociationTest, AddAndRemoveSendListsOfTheirOwnLength) {
    startWith({});
    ASSERT_EQ(data_->setCacheAssociation(1, 1), 0u);
    ASSERT_EQ(data_->setCacheAssociation(0, 1), 0u);
    EXPECT_EQ(cached(), (std::vector<uint32_t>{1, 0}));
    ASSERT_EQ(data_->setCacheAssociation(1, 0), 0u);
    EXPECT_EQ(cached(), (std::vector<uint32_t>{0}));
    // Removing the last association sends the 11-byte head with count 0.
    ASSERT_EQ(data_->setCacheAssociation(0, 0), 0u);
    EXPECT_TRUE(cached().empty());
    EXPECT_EQ(lengths(kDcmdLdSetCacheAssociation), (std::vector<uint32_t>{12, 13, 12, 11}));
    EXPECT_EQ(mailboxes(kDcmdLdSetCacheAssociation), (std::vector<uint32_t>(4, 0xFF)));
}

TEST_F(RmDataCbxCacheAssociationTest, NothingIsSentWhenTheListAlreadySaysSo) {
    startWith({0});
    EXPECT_EQ(data_->setCacheAssociation(0, 1), 0u);
    EXPECT_EQ(data_->setCacheAssociation(1, 0), 0u);
    EXPECT_EQ(sent(kDcmdLdSetCacheAssociation), 0u);
    EXPECT_EQ(cached(), (std::vector<uint32_t>{0}));
    // The list is read for every drive, not for the drive with target 0.
    EXPECT_EQ(mailboxes(kDcmdLdGetCacheAssociations), (std::vector<uint32_t>(4, 0xFF)));
}

// Drive 1 is cached too: the list to change is the cache volume's whole
// list, so adding drive 0 keeps drive 1.
TEST_F(RmDataCbxCacheAssociationTest, AChangeKeepsTheOtherAssociations) {
    startWith({1});
    ASSERT_EQ(data_->setCacheAssociation(0, 1), 0u);
    EXPECT_EQ(cached(), (std::vector<uint32_t>{1, 0}));
}

TEST_F(RmDataCbxCacheAssociationTest, ReadInTwoPassesAndAsked) {
    startWith({0, 1});
    uint8_t* list = nullptr;
    ASSERT_EQ(data_->getCacheAssociationList(&list, 0xFF), 0u);
    EXPECT_EQ(getLe32(list + 4), 2u);
    EXPECT_EQ(list[11], 0u);
    EXPECT_EQ(list[12], 1u);
    vxFree(list);
    EXPECT_EQ(lengths(kDcmdLdGetCacheAssociations), (std::vector<uint32_t>{12, 24}));

    uint8_t associated = 9;
    ASSERT_EQ(data_->isCacheAssociated(1, &associated), 0u);
    EXPECT_EQ(associated, 1u);
    ASSERT_EQ(data_->isCacheAssociated(2, &associated), 0u);
    EXPECT_EQ(associated, 0u);
}

TEST_F(RmDataCbxCacheAssociationTest, FailuresAreReturnedAndChangeNothing) {
    startWith({0});
    failWith(kDcmdLdGetCacheAssociations, 0x0C);
    EXPECT_EQ(data_->setCacheAssociation(1, 1), 0x0Cu);
    EXPECT_EQ(sent(kDcmdLdSetCacheAssociation), 0u);
    failWith(kDcmdLdSetCacheAssociation, 0x02);
    EXPECT_EQ(data_->setCacheAssociation(1, 1), 0x02u);
    EXPECT_EQ(cached(), (std::vector<uint32_t>{0}));
    uint8_t associated = 9;
    failWith(kDcmdLdGetCacheAssociations, 0x0C);
    EXPECT_EQ(data_->isCacheAssociated(0, &associated), 0x0Cu);
    EXPECT_EQ(associated, 0u);
}

}  // namespace
