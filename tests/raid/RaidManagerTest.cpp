// The RAID managers' registry and what the snapshot manager answers itself:
// one manager per controller, the adapter kept until the next refresh, the
// drive-mixing rules built from the first refresh.
#include <gtest/gtest.h>

#include "core/CBFunctor.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/DriveMixRules.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "sim/os/SimAdapters.h"
#include "sim/model/SimPresets.h"

namespace {

// A host needs both entries for a controller, the model and the adapter derived from it, so they
// are added together.
void addController(sim::HostState& s, const sim::ControllerModel& c) {
    s.controllers.push_back(c);
    s.adapters.push_back(sim::SimAdapters::forController(c));
}

class RaidManagerTest : public vxtest::RaidTest {
protected:
    // The creator has to be registered before a test first asks for a manager, since a manager is
    // not made without data access.
    void SetUp() override {
        RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<>));
    }
};

TEST_F(RaidManagerTest, OneManagerPerControllerForTheRun) {
    startPreset("two-controllers");
    RaidManager* first = RaidManager::getInstance(controller(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RaidManager::getInstance(controller(0)), first);
    RaidManager* second = RaidManager::getInstance(controller(1));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getController(), controller(1));

    // This leaves first and second dangling. The test then checks only which controller the new
    // manager has, not that its address differs, as the allocator may hand out the same address
    // again.
    RaidManager::deleteAll();
    RaidManager* again = RaidManager::getInstance(controller(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getController(), controller(0));
}

TEST_F(RaidManagerTest, NoManagerWithoutDataAccess) {
    startPreset("two-controllers");
    ASSERT_NE(RaidManager::getInstance(controller(0)), nullptr);  // fills the factories
    // Clearing comes after the first manager, whose creation fills the factories; done earlier,
    // that filling would put creators back and the next getInstance would succeed.
    RmDataFactory::getInstance()->clear();
    EXPECT_EQ(RaidManager::getInstance(controller(1)), nullptr);

    RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<>));
    ASSERT_NE(RaidManager::getInstance(controller(1)), nullptr);
}

TEST_F(RaidManagerTest, AFullRegistryRefusesTheNextController) {
    sim::HostState s;
    // The bound is inclusive, so the host has kRegistryCapacity + 1 controllers, one more than the
    // registry takes.
    for (unsigned i = 0; i <= RaidManager::kRegistryCapacity; ++i)
        addController(s, sim::SimPresets::makeController(i, static_cast<uint8_t>(i + 1), 0, 0));
    start(s);
    for (uint32_t i = 0; i < RaidManager::kRegistryCapacity; ++i)
        ASSERT_NE(RaidManager::getInstance(controller(i)), nullptr) << i;
    EXPECT_EQ(RaidManager::getInstance(controller(RaidManager::kRegistryCapacity)), nullptr);
    EXPECT_NE(RaidManager::getInstance(controller(3)), nullptr);  // the registered ones still answer
}

TEST_F(RaidManagerTest, TheAdapterIsKeptUntilTheNextRefresh) {
    startPreset("default");
    RaidManager* manager = RaidManager::getInstance(controller(0));
    ASSERT_NE(manager, nullptr);
    Adapter* adapter = nullptr;
    // No refresh came before this, so asking for the adapter is enough to have one made.
    ASSERT_EQ(manager->getAdapter(&adapter), 0u);
    Adapter* same = nullptr;
    ASSERT_EQ(manager->getAdapter(&same), 0u);
    EXPECT_EQ(same, adapter);

    // Two questions to the same adapter read the controller information once.
    uint8_t spans = 0;
    uint8_t vds = 0;
    EXPECT_EQ(adapter->getMaxSpanCount(&spans, 32), 0u);
    EXPECT_EQ(adapter->getMaxVdCount(&vds), 0u);
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 1u);

    // A refresh makes a new adapter, which reads the information anew (for
    // the mixing permissions) and answers later questions from it.
    forgetTrace();
    // The earlier adapter pointers are not used after this line, because the refresh replaces the
    // adapter they point to.
    ASSERT_EQ(manager->refresh(), 0u);
    Adapter* fresh = nullptr;
    ASSERT_EQ(manager->getAdapter(&fresh), 0u);
    EXPECT_EQ(fresh->getMaxVdCount(&vds), 0u);
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 1u);
}

TEST_F(RaidManagerTest, TheFirstRefreshBuildsTheControllersMixingRules) {
    sim::HostState s;
    sim::ControllerModel c = sim::SimPresets::makeController(0, 3, 0, 0);
    // The two permissions are set to opposite values, so the checks below can tell them apart: SAS
    // HDD with SATA SSD gives 1, SAS HDD with SATA HDD gives 0.
    c.mixSsdHdd = true;
    c.mixSasSataHdd = false;
    addController(s, c);
    start(s);
    RaidManager* manager = RaidManager::getInstance(controller(0));
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->refresh(), 0u);
    DriveMixRules* rules = DriveMixRules::getInstance(controller(0));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->isMixAllowed(DriveMixRules::kSasHdd, DriveMixRules::kSataSsd), 1);
    EXPECT_EQ(rules->isMixAllowed(DriveMixRules::kSasHdd, DriveMixRules::kSataHdd), 0);

    // What the controller allows later does not change the run's rules.
    model().mixSasSataHdd = true;
    ASSERT_EQ(manager->refresh(), 0u);
    EXPECT_EQ(rules->isMixAllowed(DriveMixRules::kSasHdd, DriveMixRules::kSataHdd), 0);
}

TEST_F(RaidManagerTest, ARefreshWhoseAdapterFailsKeepsNoAdapter) {
    startPreset("default");
    // SetUp's creator stands first in the order and would make a working adapter, so it has to go
    // before the failing one is registered.
    RmDataFactory::getInstance()->clear();
    // A plain RmData does not have the getAdapter of AdapterOnlyData, so the refresh gets no
    // adapter. The unary plus turns the lambda into a function pointer, from which
    // makeCBFunctor1wRet can deduce its types.
    RmDataFactory::getInstance()->registerCreator(
        makeCBFunctor1wRet(+[](Controller* c) -> RmData* { return new RmData(c); }));
    RaidManager* manager = RaidManager::getInstance(controller(0));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->refresh(), kFailed);
    Adapter* adapter = nullptr;
    EXPECT_EQ(manager->getAdapter(&adapter), kFailed);
    EXPECT_EQ(adapter, nullptr);
    // Without an adapter the manager still answers a question about a drive, with null.
    EXPECT_EQ(manager->getPd(3), nullptr);
}

}  // namespace
