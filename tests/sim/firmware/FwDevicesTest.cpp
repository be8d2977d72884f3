// A pulled drive: the controller no longer sees it in any reply, its array
// keeps its row as a missing member, and setting the flag back restores
// both. Sent from the product through the driver path to the default host
// (drives 0 to 7 in slots 0 to 7 of enclosure 252; array 0 of drives 0 and 1,
// array 1 of drives 2 to 4; drive 7 the global spare).
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/firmware/FwDevices.h"

namespace {

// Configuration image.
constexpr uint32_t kArrayCount = 4, kSpareCount = 12, kHeader = 32, kArrayRecord = 288;
constexpr uint32_t kArrayBlocks = 0, kArrayDrives = 8, kMembers = 32, kMemberSize = 8;
constexpr uint16_t kMissing = 0xFFFF;
// Drive list.
constexpr uint32_t kListCount = 4, kListEntries = 8, kListEntrySize = 24;

constexpr uint8_t kEnclosure = 252;
constexpr uint32_t kNoDevice = 0x0C;

class FwDevicesTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Through the kinds that `vxsim set` and `remove` use.
    bool set(const std::string& ref, const std::string& assignment, std::string& why) {
        return sim::SimEntityKinds::find("drive")->set(state(), ref, {assignment}, true, why);
    }
    void pull(const std::string& ref, bool pulled) {
        std::string why;
        ASSERT_TRUE(set(ref, pulled ? "pulled=on" : "pulled=off", why)) << why;
    }

    uint32_t read(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>& out, uint32_t length) {
        out.assign(length, 0);
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, out.data(), length, 0, 0);
        return controller()->execute(&p);
    }
    std::vector<uint8_t> configuration() {
        std::vector<uint8_t> image;
        EXPECT_EQ(read(kDcmdCfgRead, 0, image, 4096), 0u);
        return image;
    }
    // The device ids of the drive list, enclosures included.
    std::vector<uint16_t> listed() {
        std::vector<uint8_t> list;
        EXPECT_EQ(read(kDcmdPdGetList, 0, list, 4096), 0u);
        std::vector<uint16_t> ids;
        for (uint32_t i = 0; i < getLe32(&list[kListCount]); ++i)
            ids.push_back(getLe16(&list[kListEntries + kListEntrySize * i]));
        return ids;
    }
    uint32_t scsi(uint8_t target, const std::vector<uint8_t>& cdb, std::vector<uint8_t>& out) {
        out.assign(1024, 0);
        uint8_t sense[32] = {};
        DcdbCbxDpParams p(4, target, 0, static_cast<uint8_t>(cdb.size()), cdb.data(), 1024, out.data(), 2, 32,
                          sense, 0, 0);
        return controller()->execute(&p);
    }
    // The status code of a slot's element in the enclosure's status page:
    // the slots are its first element type, each element 4 bytes after the
    // type's overall element.
    uint8_t slotStatus(uint8_t slot) {
        std::vector<uint8_t> page;
        EXPECT_EQ(scsi(kEnclosure, {0x1C, 0x01, 0x02, 0x04, 0x00, 0}, page), 0u);
        return page[8 + 4 * (1 + slot)] & 0x0F;
    }
};

TEST_F(FwDevicesTest, APulledMemberIsGoneFromEveryReplyAndItsArrayKeepsItsRow) {
    // The array's size is what its smaller member holds, rounded down to
    // the default coercion unit of 128 MiB; the member pulled is the smaller
    // one, and the array keeps the size it was made with.
    const uint64_t unit = (128u << 20) / 512;
    model().drives[1].blocks = model().drives[0].blocks - 3 * unit;
    const uint64_t memberSize = model().drives[1].blocks / unit * unit;
    const std::vector<uint16_t> all = {0, 1, 2, 3, 4, 5, 6, 7, kEnclosure};
    const std::vector<uint16_t> withoutOne = {0, 2, 3, 4, 5, 6, 7, kEnclosure};
    const struct {
        bool pulled;
        uint32_t queryStatus;  // of the questions addressed to drive 1
        const std::vector<uint16_t>& listed;
        uint8_t slotStatus;  // 1 a drive is there, 5 not installed
        uint16_t memberId;   // array 0, second row
    } cases[] = {
        {true, kNoDevice, withoutOne, 5, kMissing}, {false, 0, all, 1, 1},  // set back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pulled ? "pulled" : "back");
        pull("1", c.pulled);
        std::vector<uint8_t> out;
        EXPECT_EQ(read(kDcmdPdGetInfo, 1, out, 512), c.queryStatus);
        EXPECT_EQ(read(kDcmdPdGetAllowedOps, 1, out, 4), c.queryStatus);
        EXPECT_EQ(read(kDcmdCtrlGetDeviceSecurityKeyId, 1, out, 256), c.queryStatus);
        EXPECT_EQ(scsi(1, {0x12, 0, 0, 0, 0xFF, 0}, out), c.queryStatus) << "INQUIRY";
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(slotStatus(1), c.slotStatus);

        const std::vector<uint8_t> image = configuration();
        ASSERT_EQ(getLe16(&image[kArrayCount]), 2u);
        const uint8_t* array0 = &image[kHeader];
        EXPECT_EQ(array0[kArrayDrives], 2u) << "the array keeps both rows";
        EXPECT_EQ(getLe16(array0 + kMembers), 0u);
        EXPECT_EQ(getLe16(array0 + kMembers + kMemberSize), c.memberId);
        EXPECT_EQ(getLe64(array0 + kArrayBlocks), memberSize) << "what the smaller member holds";
    }
}

// A spare the controller cannot see serves nothing: it leaves the
// configuration until it is back.
TEST_F(FwDevicesTest, APulledSpareLeavesTheConfiguration) {
    for (const bool pulled : {true, false}) {
        SCOPED_TRACE(pulled);
        pull("7", pulled);
        const std::vector<uint8_t> image = configuration();
        EXPECT_EQ(getLe16(&image[kSpareCount]), pulled ? 0u : 1u);
        EXPECT_EQ(getLe32(&image[0]), kHeader + kArrayRecord * 2 + 256 * 2 + (pulled ? 0 : 40));
    }
}

// The model keeps a pulled drive with everything that names it: the array
// still holds it, and its slot is still its own, so that it can come back.
TEST_F(FwDevicesTest, APulledDriveStaysInTheModel) {
    pull("1", true);
    const sim::EntityKind* drives = sim::SimEntityKinds::find("drive");
    std::string why;
    EXPECT_FALSE(drives->remove(state(), "1", why));
    EXPECT_EQ(why, "drive '1' is used by an array; change or remove that first");
    std::string added;
    EXPECT_FALSE(drives->add(state(), "", {"enclosure=252", "slot=1"}, added, why));
    EXPECT_EQ(why, "slot 1 of enclosure 252 holds drive 1");
    EXPECT_EQ(model().drives.size(), 8u);
}

// A request about one device walks the model instead of indexing it; both
// must give the same answers, for every device id and enclosure, present,
// pulled or unknown.
TEST(FwDevicesLookups, WalksAnswerAsTheIndexesDo) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("levels", s));
    const sim::ControllerModel& c = s.controllers[0];
    const sim::FwDevices many(c, sim::FwDevices::Lookups::Many);
    const sim::FwDevices few(c, sim::FwDevices::Lookups::Few);
    for (uint32_t id = 0; id < 300; ++id) {
        SCOPED_TRACE(id);
        const auto key = static_cast<uint16_t>(id);
        EXPECT_EQ(many.drive(id), few.drive(id));
        EXPECT_EQ(many.heldDrive(id), few.heldDrive(id));
        EXPECT_EQ(many.enclosure(id), few.enclosure(id));
        EXPECT_EQ(many.enclosureIndex(key), few.enclosureIndex(key));
        EXPECT_EQ(many.drivesIn(key), few.drivesIn(key));
        EXPECT_EQ(many.isArrayMember(key), few.isArrayMember(key));
        EXPECT_EQ(many.spareKind(key), few.spareKind(key));
        if (const sim::DriveModel* d = many.heldDrive(id)) {
            EXPECT_EQ(many.enclosureOf(*d), few.enclosureOf(*d));
            EXPECT_EQ(many.firmwareState(*d), few.firmwareState(*d));
        }
    }
    // The preset has what makes the answers differ: a pulled member, spares,
    // a shielded drive, two enclosures.
    EXPECT_NE(few.heldDrive(c.arrays[10].drives[1]), nullptr);
    EXPECT_EQ(few.drive(c.arrays[10].drives[1]), nullptr);
    EXPECT_EQ(few.drivesIn(253), c.drives.size() - 24 - 1)
        << "the drives of the second enclosure but the pulled one";
}

}  // namespace
