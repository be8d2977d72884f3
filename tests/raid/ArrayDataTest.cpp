// An array's size change on the simulated host: the record goes to the
// firmware whole, the firmware takes the size only when the members hold it
// and the spans still fit, and the held record follows only what the
// firmware took.
#include "raid/ArrayData.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Array.h"
#include "raid/ArrayId.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/ConfigDoubles.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"

namespace {

constexpr uint64_t kDriveBlocks = 4000;
constexpr uint64_t kVdBlocks = 1000;  // RAID 1 on two drives: 1000 blocks of each

class ArrayDataTest : public vxtest::RaidTest {
protected:
    // One array of two drives of kDriveBlocks each (no coercion), carrying
    // one RAID 1 virtual drive.
    void SetUp() override {
        // The preset supplies a working controller with an enclosure. Its drives, arrays, virtual
        // drives and spares are cleared so that the two drives, the array and the RAID 1 drive
        // added below are the whole configuration.
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        sim::ControllerModel& c = s.controllers[0];
        c.drives.clear();
        c.arrays.clear();
        c.virtualDrives.clear();
        c.spares.clear();
        c.coercion = 0;
        for (uint16_t id = 0; id < 2; ++id) {
            sim::DriveModel d = sim::newEntity<sim::DriveModel>();
            d.id = id;
            d.enclosure = c.enclosures.at(0).id;
            d.slot = static_cast<uint8_t>(id);
            d.blocks = kDriveBlocks;
            d.state = static_cast<uint8_t>(sim::DriveState::Online);
            c.drives.push_back(d);
        }
        sim::ArrayModel a = sim::newEntity<sim::ArrayModel>();
        a.drives = {0, 1};
        c.arrays.push_back(a);
        sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
        v.level = static_cast<uint8_t>(sim::RaidLevel::Raid1);
        v.spans = {0};
        v.blocks = kVdBlocks;
        c.virtualDrives.push_back(v);
        start(s);

        uint8_t* image = nullptr;
        ASSERT_EQ(CbxData::getInstance(controller())->getConfig(&image, 0), 0u);
        // record_ points into the configuration image and data_ is given the same pointer, so a
        // test that writes through record_ changes what setSize sends.
        record_ = cbxcfg::arrayRecord(image, 0);
        data_ = new ArrayDataCbx(controller(), new ArrayIdCbx(0));
        data_->setRecord(record_);
        // The commands sent during set-up are dropped, so the lengths and mailboxes a test checks
        // belong to its own calls.
        forgetTrace();
    }
    void TearDown() override { delete data_; }

    uint64_t heldSize() {
        uint64_t size = 0;
        EXPECT_EQ(data_->getSize(&size), 0u);
        return size;
    }
    // The size the firmware reports in a fresh configuration image.
    uint64_t firmwareSize() {
        uint8_t* image = nullptr;
        EXPECT_EQ(CbxData::getInstance(controller())->getConfig(&image, 1), 0u);
        return getLe64(cbxcfg::arrayRecord(image, 0) + cbxarray::kBlocks);
    }

    uint8_t* record_ = nullptr;
    ArrayDataCbx* data_ = nullptr;
};

TEST_F(ArrayDataTest, TheFirmwareTakesASizeTheMembersHold) {
    // The model's array was given no size, yet the firmware reports 4000: an array without a size
    // of its own is reported at the size of its smallest member.
    ASSERT_EQ(heldSize(), kDriveBlocks);
    const uint64_t size = 2500;
    ASSERT_EQ(data_->setSize(&size), 0u);
    EXPECT_EQ(heldSize(), 2500u);
    EXPECT_EQ(model().arrays[0].blocks, 2500u);
    EXPECT_EQ(firmwareSize(), 2500u);
    // A vector of one element also proves that exactly one command went out, and its length shows
    // that the whole array record was sent, not just the size field.
    EXPECT_EQ(lengths(kDcmdCfgSetArraySize), std::vector<uint32_t>{cbxcfg::kArraySize});
    EXPECT_EQ(mailboxes(kDcmdCfgSetArraySize), std::vector<uint32_t>{0});
}

TEST_F(ArrayDataTest, ARefusedSizeChangesNothing) {
    struct Case {
        const char* name;
        uint64_t size;
        uint16_t arrayRef;
        uint8_t faultStatus;  // 0: no fault
        uint32_t status;
    };
    // The valid range is 1000 to 4000 blocks: the RAID 1 drive takes 1000 on each member and a
    // member holds 4000. So 4001 and 999 are the nearest sizes refused at either end, while 2000
    // in the last two rows would fit and is refused for another reason.
    const Case cases[] = {
        {"beyond the smallest member", kDriveBlocks + 1, 0, 0, 0x0D},
        {"below the blocks the spans take", kVdBlocks - 1, 0, 0, 0x03},
        {"zero", 0, 0, 0, 0x03},
        {"an array the firmware does not have", 2000, 7, 0, 0x09},
        {"a firmware status", 2000, 0, 0x2D, 0x2D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is patched in the shared record so that the command names array 7, then
        // put back after the call so the next row starts from array 0.
        putLe16(record_ + cbxarray::kArrayRef, c.arrayRef);
        if (c.faultStatus != 0) {
            sim::Fault f;
            f.kind = sim::FaultKind::FirmwareStatus;
            // The fault is tied to this opcode, so the configuration read after the loop is not
            // affected by it.
            f.opcode = kDcmdCfgSetArraySize;
            f.status = c.faultStatus;
            state().addFault(f);
        }
        EXPECT_EQ(data_->setSize(&c.size), c.status);
        putLe16(record_ + cbxarray::kArrayRef, 0);
        EXPECT_EQ(heldSize(), kDriveBlocks);
        // Zero means the model still has no size of its own; a refused size that had been stored
        // anyway would show up here.
        EXPECT_EQ(model().arrays[0].blocks, 0u);
    }
    EXPECT_EQ(firmwareSize(), kDriveBlocks);
}

// The expansion's step: the array grows back to its smallest present member.
TEST_F(ArrayDataTest, ResizingToTheSmallestMemberSendsItsSize) {
    model().arrays[0].blocks = 2000;
    // The fresh read below may replace the image that record_ points into, so the old pointer is
    // dropped first and data_ is given the record of the new image.
    record_ = nullptr;
    uint8_t* image = nullptr;
    ASSERT_EQ(CbxData::getInstance(controller())->getConfig(&image, 1), 0u);
    data_->setRecord(cbxcfg::arrayRecord(image, 0));
    ASSERT_EQ(heldSize(), 2000u);

    ArrayHmg* array = new ArrayHmg(data_, controller());
    data_ = nullptr;  // the array owns it now
    // The members hold 4100, 4000 and 10 blocks, and the last is marked as not present. The answer
    // must be 4000: counting the absent drive would give 10, which is too small for the virtual
    // drive.
    std::vector<PhysicalDevice*> members = {vxtest::makePd({0, kDriveBlocks + 100}),
                                            vxtest::makePd({1, kDriveBlocks}), vxtest::makePd({2, 10, 1})};
    for (PhysicalDevice* pd : members) array->addPd(pd);
    EXPECT_EQ(array->resizeToSmallestPd(), 0u);
    uint64_t size = 0;
    EXPECT_EQ(array->getSize(&size), 0u);
    EXPECT_EQ(size, kDriveBlocks);
    EXPECT_EQ(model().arrays[0].blocks, kDriveBlocks);
    // Deleting the array frees the data handed to it but not the drives, so those are deleted
    // separately afterwards.
    delete array;
    for (PhysicalDevice* pd : members) delete pd;
}

}  // namespace
