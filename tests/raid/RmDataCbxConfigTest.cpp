// The configuration objects the firmware data access builds from the
// simulated controller's configuration image: disk groups, arrays, virtual
// drives, spans and spares, linked both ways with the drives of the drive
// cache; and what a failed or deleted configuration leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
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
#include "sim/SimModel.h"
#include "sim/SimPresets.h"

namespace {

using sim::RaidLevel;
using sim::SpareType;

class RmDataCbxConfigTest : public vxtest::RaidTest {
protected:
    // The default controller (a RAID 1 on array 0 of drives 0 and 1, a
    // RAID 5 on array 1 of drives 2, 3 and 4, drives 5 and 6 unconfigured,
    // drive 7 a global spare), changed by `change` before it starts.
    void startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        if (change) change(s.controllers[0]);
        start(s);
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

}  // namespace
