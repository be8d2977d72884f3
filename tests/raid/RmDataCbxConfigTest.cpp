// The configuration objects the firmware data access builds from the
// simulated controller's configuration image: disk groups, arrays, virtual
// drives, spans and spares, linked both ways with the drives of the drive
// cache; and what a failed or deleted configuration leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "core/ByteOrder.h"
#include "raid/Array.h"
#include "raid/CbxData.h"
#include "raid/DiskGroup.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidCreators.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"
#include "raid/Span.h"
#include "raid/Spare.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/model/SimFault.h"
#include "sim/model/SimModel.h"

namespace {

using sim::RaidLevel;
using sim::SpareType;

class RmDataCbxConfigTest : public vxtest::RaidTest {
protected:
    // The default controller (a RAID 1 on array 0 of drives 0 and 1, a
    // RAID 5 on array 1 of drives 2, 3 and 4, drives 5 and 6 unconfigured,
    // drive 7 a global spare), changed by `change` before it starts.
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        startPreset("default", change);
        registerRaidCreators();
        data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
        ASSERT_NE(data_, nullptr);
        ASSERT_EQ(data_->clearCache(), 0u);
    }
    void TearDown() override {
        delete cfg_;
        delete data_;
    }

    static uint16_t deviceIdOf(PhysicalDevice* pd) {
        uint16_t id = 0xFFFF;
        EXPECT_EQ(pd->getDeviceId(&id), 0u);
        return id;
    }
    static uint16_t refOf(Array* array) {
        uint16_t ref = 0xFFFF;
        EXPECT_EQ(array->getArrayRef(&ref), 0u);
        return ref;
    }
    static std::vector<uint16_t> memberIds(Array* array) {
        ArrayList<PhysicalDevice*>* pds = nullptr;
        EXPECT_EQ(array->getPdList(&pds), 0u);
        std::vector<uint16_t> out;
        for (uint8_t i = 0; pds != nullptr && i < pds->getCount(); ++i) {
            auto* id = dynamic_cast<PdIdCbx*>(pds->get(i)->getId());
            out.push_back(id != nullptr ? id->getDeviceId() : 0xFFFE);
        }
        return out;
    }
    static std::vector<Array*> spanArrays(VirtualDisk* vd) {
        ArrayList<Span*>* spans = nullptr;
        EXPECT_EQ(vd->getSpanList(&spans), 0u);
        std::vector<Array*> out;
        for (uint8_t i = 0; spans != nullptr && i < spans->getCount(); ++i) {
            Array* array = nullptr;
            EXPECT_EQ(spans->get(i)->getArray(&array), 0u);
            out.push_back(array);
        }
        return out;
    }
    static uint16_t targetOf(VirtualDisk* vd) { return static_cast<VdIdCbx*>(vd->getId())->getTargetId(); }
    static std::vector<Spare*> dedicatedTo(Array* array) {
        ArrayList<Spare*>* spares = nullptr;
        EXPECT_EQ(array->getDedicatedSpareList(&spares), 0u);
        std::vector<Spare*> out;
        for (uint8_t i = 0; spares != nullptr && i < spares->getCount(); ++i) out.push_back(spares->get(i));
        return out;
    }
    static std::vector<Array*> arraysOf(Spare* spare) {
        ArrayList<Array*>* arrays = nullptr;
        EXPECT_EQ(spare->getArrayList(&arrays), 0u);
        std::vector<Array*> out;
        for (uint8_t i = 0; arrays != nullptr && i < arrays->getCount(); ++i) out.push_back(arrays->get(i));
        return out;
    }
    // No drive of the default controller names an array or a spare.
    void expectNoDriveLinked() {
        for (uint16_t id = 0; id < 8; ++id) {
            SCOPED_TRACE(id);
            Array* array = nullptr;
            EXPECT_EQ(data_->getPd(id)->getArray(&array), 0u);
            EXPECT_EQ(array, nullptr);
            EXPECT_EQ(data_->getPd(id)->getSpare(), nullptr);
        }
    }
    void failAlways(uint32_t opcode, uint8_t status) { failWith(opcode, status, sim::Fault::kAlways); }

    RmDataCbx* data_ = nullptr;
    RmCfg* cfg_ = nullptr;
};

TEST_F(RmDataCbxConfigTest, TheDefaultConfigurationAsLinkedObjects) {
    startDefault();
    forgetTrace();
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);

    ArrayList<VirtualDisk*>* vds = cfg_->getVdList();
    ArrayList<Array*>* arrays = cfg_->getArrayList();
    ArrayList<DiskGroup*>* groups = cfg_->getDiskGroupList();
    ASSERT_EQ(vds->getCount(), 2);
    ASSERT_EQ(arrays->getCount(), 2);
    ASSERT_EQ(groups->getCount(), 2);
    EXPECT_EQ(targetOf(vds->get(0)), 0);
    EXPECT_EQ(targetOf(vds->get(1)), 1);
    uint8_t level = 0xFF;
    ASSERT_EQ(vds->get(1)->getRaidLevel(&level), 0u);  // from the record, no information read
    EXPECT_EQ(level, 5);
    EXPECT_EQ(sent(kDcmdLdGetInfo), 0u);

    EXPECT_EQ(refOf(arrays->get(0)), 0);
    EXPECT_EQ(memberIds(arrays->get(0)), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(memberIds(arrays->get(1)), (std::vector<uint16_t>{2, 3, 4}));
    for (uint8_t a = 0; a < 2; ++a) {
        SCOPED_TRACE(a);
        Array* array = arrays->get(a);
        EXPECT_EQ(spanArrays(vds->get(a)), std::vector<Array*>{array});
        ArrayList<VirtualDisk*>* onArray = nullptr;
        ASSERT_EQ(array->getVdList(&onArray), 0u);
        ASSERT_EQ(onArray->getCount(), 1);
        EXPECT_EQ(onArray->get(0), vds->get(a));
        DiskGroup* group = nullptr;
        ASSERT_EQ(array->getDiskGroup(&group), 0u);
        EXPECT_EQ(group, groups->get(a));
        EXPECT_EQ(static_cast<DiskGroupId*>(group->getId())->getIndex(), a);
        for (uint16_t member : memberIds(array)) {
            Array* recorded = nullptr;
            EXPECT_EQ(data_->getPd(member)->getArray(&recorded), 0u);
            EXPECT_EQ(recorded, array);
        }
    }

    ArrayList<Spare*>* spares = cfg_->getSpareList();
    ASSERT_EQ(spares->getCount(), 1);
    PhysicalDevice* sparePd = nullptr;
    ASSERT_EQ(spares->get(0)->getPd(&sparePd), 0u);
    EXPECT_EQ(sparePd, data_->getPd(7));
    EXPECT_EQ(sparePd->getSpare(), spares->get(0));

    // One two-pass read of the image: a probe of one array, one logical
    // drive and one spare, then the two arrays, two logical drives and the
    // spare; a second build reads nothing.
    EXPECT_EQ(lengths(kDcmdCfgRead), (std::vector<uint32_t>{616, 616 + 288 + 256}));
    RmCfg* again = nullptr;
    ASSERT_EQ(data_->getConfig(&again), 0u);
    delete again;
    EXPECT_EQ(sent(kDcmdCfgRead), 2u);
}

TEST_F(RmDataCbxConfigTest, TwoVirtualDrivesOnOneArrayShareItsDiskGroup) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives[1].blocks = 2000;
        sim::VirtualDriveModel second = c.virtualDrives[1];
        second.target = 2;
        second.blocks = 1000;
        c.virtualDrives.push_back(second);
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    ArrayList<VirtualDisk*>* vds = cfg_->getVdList();
    ASSERT_EQ(vds->getCount(), 3);
    EXPECT_EQ(cfg_->getArrayList()->getCount(), 2);
    EXPECT_EQ(cfg_->getDiskGroupList()->getCount(), 2);
    Array* shared = cfg_->getArrayList()->get(1);
    EXPECT_EQ(spanArrays(vds->get(1)), std::vector<Array*>{shared});
    EXPECT_EQ(spanArrays(vds->get(2)), std::vector<Array*>{shared});
    ArrayList<VirtualDisk*>* onArray = nullptr;
    ASSERT_EQ(shared->getVdList(&onArray), 0u);
    ASSERT_EQ(onArray->getCount(), 2);
    EXPECT_EQ(onArray->get(1), vds->get(2));
    // Each span reads its own record: a RAID 5 of three drives takes half
    // its size from each, the second drive starts where the first ends.
    uint64_t start = 0;
    ASSERT_EQ(vds->get(2)->getFirstSpanStartBlock(&start), 0u);
    EXPECT_EQ(start, 1000u);
    uint64_t blocks = 0;
    ASSERT_EQ(vds->get(2)->getSpanValue(&blocks, 0), 0u);
    EXPECT_EQ(blocks, 500u);
}

TEST_F(RmDataCbxConfigTest, ASpannedVirtualDriveMakesOneDiskGroupOfItsArrays) {
    startDefault([](sim::ControllerModel& c) {
        c.arrays = {sim::newArray(0, {0, 1}), sim::newArray(1, {2, 3}), sim::newArray(2, {4, 5})};
        c.virtualDrives.erase(c.virtualDrives.begin() + 1, c.virtualDrives.end());
        c.virtualDrives[0].level = static_cast<uint8_t>(RaidLevel::Raid10);
        c.virtualDrives[0].spans = {0, 1};
        sim::VirtualDriveModel plain = c.virtualDrives[0];
        plain.target = 1;
        plain.level = static_cast<uint8_t>(RaidLevel::Raid1);
        plain.spans = {2};
        c.virtualDrives.push_back(plain);
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    ArrayList<Array*>* arrays = cfg_->getArrayList();
    ASSERT_EQ(arrays->getCount(), 3);
    ASSERT_EQ(cfg_->getDiskGroupList()->getCount(), 2);
    DiskGroup* spanned = cfg_->getDiskGroupList()->get(0);
    ArrayList<Array*>* inGroup = nullptr;
    ASSERT_EQ(spanned->getArrayList(&inGroup), 0u);
    ASSERT_EQ(inGroup->getCount(), 2);
    EXPECT_EQ(inGroup->get(0), arrays->get(0));
    EXPECT_EQ(inGroup->get(1), arrays->get(1));
    EXPECT_EQ(spanArrays(cfg_->getVdList()->get(0)), (std::vector<Array*>{arrays->get(0), arrays->get(1)}));
    DiskGroup* group = nullptr;
    ASSERT_EQ(arrays->get(2)->getDiskGroup(&group), 0u);
    EXPECT_EQ(group, cfg_->getDiskGroupList()->get(1));
    EXPECT_EQ(static_cast<DiskGroupId*>(group->getId())->getIndex(), 1);
}

TEST_F(RmDataCbxConfigTest, DedicatedSparesAreLinkedBothWaysAndOnlyGlobalOnesAreListed) {
    startDefault([](sim::ControllerModel& c) {
        c.spares[0].type = static_cast<uint8_t>(SpareType::Dedicated);
        c.spares[0].arrays = {1};
        sim::SpareModel shared = c.spares[0];
        shared.drive = 6;
        shared.arrays = {0, 1};
        c.spares.push_back(shared);
        sim::SpareModel global = c.spares[0];
        global.drive = 5;
        global.type = static_cast<uint8_t>(SpareType::Global);
        global.arrays.clear();
        c.spares.push_back(global);
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    ArrayList<Spare*>* globals = cfg_->getSpareList();
    ASSERT_EQ(globals->getCount(), 1);
    PhysicalDevice* pd = nullptr;
    ASSERT_EQ(globals->get(0)->getPd(&pd), 0u);
    EXPECT_EQ(deviceIdOf(pd), 5);

    Array* a0 = cfg_->getArrayList()->get(0);
    Array* a1 = cfg_->getArrayList()->get(1);
    Spare* on7 = data_->getPd(7)->getSpare();
    Spare* on6 = data_->getPd(6)->getSpare();
    ASSERT_NE(on7, nullptr);
    ASSERT_NE(on6, nullptr);
    EXPECT_EQ(dedicatedTo(a0), std::vector<Spare*>{on6});
    EXPECT_EQ(dedicatedTo(a1), (std::vector<Spare*>{on7, on6}));
    EXPECT_EQ(arraysOf(on7), std::vector<Array*>{a1});
    EXPECT_EQ(arraysOf(on6), (std::vector<Array*>{a0, a1}));
}

// The arrays and spares of a configuration go with it, the drives stay: no
// drive may still name them (the sanitizer build reads through any that does).
TEST_F(RmDataCbxConfigTest, ADeletedConfigurationLeavesNoDriveNamingIt) {
    startDefault([](sim::ControllerModel& c) {
        c.spares[0].type = static_cast<uint8_t>(SpareType::Dedicated);
        c.spares[0].arrays = {0};
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    delete cfg_;
    cfg_ = nullptr;
    expectNoDriveLinked();

    // A configuration replaced without a refresh: deleting the older one
    // leaves the links of the newer.
    RmCfg* older = nullptr;
    ASSERT_EQ(data_->getConfig(&older), 0u);
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    delete older;
    Array* array = nullptr;
    ASSERT_EQ(data_->getPd(0)->getArray(&array), 0u);
    EXPECT_EQ(array, cfg_->getArrayList()->get(0));
    ASSERT_NE(data_->getPd(7)->getSpare(), nullptr);
    EXPECT_EQ(dedicatedTo(array), std::vector<Spare*>{data_->getPd(7)->getSpare()});
}

// The firmware never names an array it does not report; a dedicated spare
// that does fails the whole build, which leaves nothing behind.
TEST_F(RmDataCbxConfigTest, ADedicatedSpareOfAnUnknownArrayFailsTheBuild) {
    startDefault([](sim::ControllerModel& c) {
        sim::SpareModel dedicated = c.spares[0];
        dedicated.drive = 6;
        dedicated.type = static_cast<uint8_t>(SpareType::Dedicated);
        dedicated.arrays = {0, 9};
        c.spares.push_back(dedicated);
    });
    EXPECT_EQ(data_->getConfig(&cfg_), kFailed);
    EXPECT_EQ(cfg_, nullptr);
    expectNoDriveLinked();
}

// A member the firmware reports missing keeps its place in the row: the
// members after it are still the array's.
// Dedicated to no array, a spare would be reachable from nowhere in the
// configuration (and never deleted with it): it is not kept.
TEST_F(RmDataCbxConfigTest, ADedicatedSpareOfNoArrayIsNotKept) {
    startDefault([](sim::ControllerModel& c) {
        c.spares[0].type = static_cast<uint8_t>(SpareType::Dedicated);
        c.spares[0].arrays.clear();
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    EXPECT_EQ(cfg_->getSpareList()->getCount(), 0);
    EXPECT_EQ(data_->getPd(7)->getSpare(), nullptr);
}

TEST_F(RmDataCbxConfigTest, AMissingMemberKeepsItsPlaceInTheArray) {
    startDefault([](sim::ControllerModel& c) { c.arrays[1].drives = {2, 99, 4}; });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    Array* array = cfg_->getArrayList()->get(1);
    EXPECT_EQ(memberIds(array), (std::vector<uint16_t>{2, 0xFFFF, 4}));
    uint8_t absent = 0;
    ASSERT_EQ(data_->getPd(0xFFFF)->isNotPresent(&absent), 0u);
    EXPECT_EQ(absent, 1);
    Array* recorded = nullptr;
    ASSERT_EQ(data_->getPd(4)->getArray(&recorded), 0u);
    EXPECT_EQ(recorded, array);
}

// A virtual drive with a foreign member may find its information unreadable:
// it then answers from zeros; one without keeps failing.
TEST_F(RmDataCbxConfigTest, AForeignMemberMakesItsVirtualDriveTolerateMissingInformation) {
    startDefault([](sim::ControllerModel& c) { c.drives[0].foreign = true; });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    failAlways(kDcmdLdGetInfo, 0x0C);
    uint64_t capacity = 7;
    EXPECT_EQ(cfg_->getVdList()->get(0)->getCapacity(&capacity), 0u);
    EXPECT_EQ(capacity, 0u);
    EXPECT_EQ(cfg_->getVdList()->get(1)->getCapacity(&capacity), 0x0Cu);
}

// Built as a foreign configuration, each member drive records its state in
// the image, and is marked when the image gives it no sequence number.
TEST_F(RmDataCbxConfigTest, AForeignBuildRecordsEachMembersStateAndSequence) {
    startDefault([](sim::ControllerModel& c) {
        c.drives[0].sequence = 0;
        c.drives[1].sequence = 5;
    });
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);  // the image is cached from here
    delete cfg_;
    cfg_ = nullptr;
    uint8_t* image = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(CbxData::getInstance(controller())->getConfig(&image, 0, &length), 0u);
    ASSERT_EQ(data_->buildConfigObjects(image, length, &cfg_, 1), 0u);
    uint16_t state = 0;
    ASSERT_EQ(data_->getPd(0)->getCfgStateWord(&state), 0u);
    EXPECT_EQ(state, 0x18);  // online
    EXPECT_EQ(data_->getPd(0)->getCfgFlag(), 1);
    EXPECT_EQ(data_->getPd(1)->getCfgFlag(), 0);
    ASSERT_EQ(data_->getPd(5)->getCfgStateWord(&state), 0u);
    EXPECT_EQ(state, PdDataCbx::kCfgStateUnset);  // in no array: untouched
}

TEST_F(RmDataCbxConfigTest, AnImageIsReadNoFurtherThanItsHeaderSays) {
    startDefault();
    EXPECT_EQ(data_->buildConfig(nullptr, &cfg_), kFailed);
    uint8_t* image = nullptr;
    ASSERT_EQ(CbxData::getInstance(controller())->getConfig(&image, 0), 0u);
    ASSERT_EQ(data_->buildConfig(image, &cfg_), 0u);
    EXPECT_EQ(cfg_->getVdList()->getCount(), 2);
    delete cfg_;
    cfg_ = nullptr;
    // A header whose size leaves out the second logical drive and the spare.
    std::vector<uint8_t> cut(image, image + 32 + 2 * 288 + 256);
    putLe32(cut.data(), static_cast<uint32_t>(cut.size()));
    ASSERT_EQ(data_->buildConfig(cut.data(), &cfg_), 0u);
    EXPECT_EQ(cfg_->getVdList()->getCount(), 1);
    EXPECT_EQ(cfg_->getSpareList()->getCount(), 0);
}

TEST_F(RmDataCbxConfigTest, AnUnreadableConfigurationIsReturned) {
    startDefault();
    failAlways(kDcmdCfgRead, 0x0C);
    EXPECT_EQ(data_->getConfig(&cfg_), 0x0Cu);
    EXPECT_EQ(cfg_, nullptr);
}

// The large controller: 32 RAID 5 virtual drives of three drives each and
// two global spares among 120 drives, from one read of the image.
TEST_F(RmDataCbxConfigTest, TheLargeConfigurationIsBuiltFromOneRead) {
    startPreset("large");
    registerRaidCreators();
    data_ = static_cast<RmDataCbx*>(RmDataCbx::create(controller()));
    ASSERT_NE(data_, nullptr);
    ASSERT_EQ(data_->clearCache(), 0u);
    forgetTrace();
    ASSERT_EQ(data_->getConfig(&cfg_), 0u);
    EXPECT_EQ(cfg_->getVdList()->getCount(), 32);
    EXPECT_EQ(cfg_->getArrayList()->getCount(), 32);
    EXPECT_EQ(cfg_->getDiskGroupList()->getCount(), 32);
    EXPECT_EQ(cfg_->getSpareList()->getCount(), 2);
    EXPECT_EQ(memberIds(cfg_->getArrayList()->get(31)), (std::vector<uint16_t>{93, 94, 95}));
    EXPECT_EQ(sent(kDcmdCfgRead), 2u);
}

}  // namespace
