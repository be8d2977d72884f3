// The simulated firmware's device information block and the requests its
// list handlers refuse, sent from the product through the driver path.
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::DriveState;

// Offsets of the device information block.
constexpr uint32_t kDeviceId = 0, kSequence = 2, kInquiry = 4, kDeviceType = 165, kFwState = 184,
                   kTypeWord = 188, kSasAddress = 200, kRawSize = 232, kCoercedSize = 248, kEnclId = 256,
                   kEnclIndex = 258, kSlot = 259, kPowerState = 358, kSecurity = 368, kMedia = 370,
                   kInterface = 401, kBlockSize = 404;

// Queries the simulated firmware through the product's controller and compares the replies with
// the model behind it. A test either edits a HostState and starts it, or starts a preset and edits
// model() afterwards, which the next request already sees. info keeps the reply block for
// inspection, while read gives just the status, for the requests whose refusal is the point.
class FwDriveListsTest : public vxtest::RaidTest {
protected:
    uint32_t info(uint16_t deviceId, std::vector<uint8_t>& block) {
        // Filled with 0xEE so that a field the handler leaves unwritten cannot pass for zero; the
        // checks for 0 below depend on it.
        block.assign(512, 0xEE);
        DcmdCbxDpParams p(kDcmdPdGetInfo, deviceId, 0, 0, block.data(), 0, 0, 0);
        return controller()->execute(&p);
    }
    uint32_t read(uint32_t opcode, uint32_t mbox0, uint32_t length) {
        std::vector<uint8_t> buffer(length);
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, buffer.data(), length, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwDriveListsTest, DeviceInformationDescribesEachDriveFromTheModel) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    sim::DriveModel& d1 = s.controllers[0].drives[1];
    d1.securityCapable = d1.secured = d1.locked = true;
    d1.spunDown = true;
    d1.foreign = true;
    // A copy, not a reference: the push_back below can reallocate the vector, and d1 must not be
    // used after it for the same reason.
    sim::DriveModel high = s.controllers[0].drives[5];
    // An id cut to one byte would read 44 here, so this drive shows that ids keep their full 16
    // bits.
    high.id = 300;
    high.slot = 9;
    s.controllers[0].drives.push_back(high);
    start(s);

    struct Case {
        uint16_t id;
        uint16_t state;
        uint16_t typeBits;  // bits 1 to 4 of the type word
        uint8_t interface;
        bool ssd;
    } cases[] = {
        {2, 24, 1u << 3, 3, false},            // SATA disk in an array, online
        {7, 2, 1u << 1 | 1u << 2, 2, false},   // global hot spare
        {5, 0, 0, 2, true},                    // unconfigured good SAS SSD
        {1, 24, 1u << 3 | 1u << 4, 2, false},  // foreign member
        {300, 0, 0, 2, true},                  // device id above 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<uint8_t> b;
        ASSERT_EQ(info(c.id, b), 0u);
        const sim::DriveModel* d = nullptr;
        // Found by id and not by position, as drive 300 sits at index 8.
        for (const sim::DriveModel& m : model().drives)
            if (m.id == c.id) d = &m;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(getLe16(&b[kDeviceId]), c.id);
        EXPECT_EQ(getLe16(&b[kSequence]), d->sequence);
        EXPECT_EQ(b[kDeviceType], 0);
        EXPECT_EQ(getLe16(&b[kFwState]), c.state);
        // The mask keeps bits 1 to 4: the hot spare gives 2 + 4 = 6, the foreign member 8 + 16 =
        // 24.
        EXPECT_EQ(getLe16(&b[kTypeWord]) & 0x1E, c.typeBits);
        // The interface is in the top four bits of the type word and again in a byte of its own;
        // both must agree.
        EXPECT_EQ(getLe16(&b[kTypeWord]) >> 12, c.interface);
        EXPECT_EQ(b[kInterface], c.interface);
        EXPECT_EQ(b[kMedia] != 0, c.ssd);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[kInquiry + 8]), 8), "VXSIM   ");
        // The INQUIRY product field has a fixed width, so only as many characters as the model's
        // name has are compared.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[kInquiry + 16]), d->product.size()), d->product);
        EXPECT_EQ(getLe64(&b[kSasAddress]), d->sasAddress);
        EXPECT_EQ(getLe64(&b[kRawSize]), d->blocks);
        EXPECT_EQ(getLe16(&b[kEnclId]), 252);
        EXPECT_EQ(b[kEnclIndex], 0);
        EXPECT_EQ(b[kSlot], d->slot);
        EXPECT_EQ(getLe16(&b[kBlockSize]), 512);
    }

    std::vector<uint8_t> b;
    ASSERT_EQ(info(1, b), 0u);
    EXPECT_EQ(b[kSecurity] & 0x0D, 0x0D);  // capable, secured, locked
    // Drive 1 is spun down: its power state must be neither 0, which the spinning drive 2 reports
    // below, nor 255.
    EXPECT_NE(b[kPowerState], 0);
    EXPECT_NE(b[kPowerState], 255);
    ASSERT_EQ(info(2, b), 0u);
    EXPECT_EQ(b[kSecurity], 0);
    EXPECT_EQ(b[kPowerState], 0);
}

TEST_F(FwDriveListsTest, CoercedSizeFollowsTheControllersCoercionMode) {
    startPreset("default");
    const uint64_t blocks = model().drives[0].blocks;  // 2 TB disk of 512-byte blocks
    struct Case {
        uint8_t mode;
        uint64_t unitBlocks;
    } cases[] = {{0, 1}, {1, (128u << 20) / 512}, {2, (1u << 30) / 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Set on the running model without a restart, so the size has to be worked out for each
        // request.
        model().coercion = c.mode;
        std::vector<uint8_t> b;
        ASSERT_EQ(info(0, b), 0u);
        // Integer division rounds down to a whole unit: with mode 1's unit of 262144 blocks,
        // 1000000 blocks would give 3 units, 786432. Mode 0 has a unit of one block and changes
        // nothing.
        EXPECT_EQ(getLe64(&b[kCoercedSize]), blocks / c.unitBlocks * c.unitBlocks);
    }
}

TEST_F(FwDriveListsTest, AnEnclosureDescribesItselfAndUnknownIdsAreNoDevice) {
    startPreset("default");
    std::vector<uint8_t> b;
    ASSERT_EQ(info(252, b), 0u);
    EXPECT_EQ(getLe16(&b[kDeviceId]), 252);
    // 0x0D is the SCSI peripheral device type of enclosure services; the disks above report 0.
    EXPECT_EQ(b[kDeviceType], 0x0D);
    EXPECT_EQ(getLe16(&b[kEnclId]), 252);
    EXPECT_EQ(info(99, b), 0x0Cu);
}

TEST_F(FwDriveListsTest, QueriesTheFirmwareDoesNotKnowAreRefused) {
    startPreset("default");
    // The drive list answers only the JBOD query, and only where JBOD exists.
    EXPECT_EQ(read(kDcmdPdQueryList, 5, 32), 0u);
    EXPECT_EQ(read(kDcmdPdQueryList, 3, 32), 2u);
    // The query that succeeded above is now refused, with the same status as an unknown query
    // type.
    model().jbodSupported = false;
    EXPECT_EQ(read(kDcmdPdQueryList, 5, 32), 2u);
    // The target-id list answers query types 1 (virtual drives) and 2
    // (snapshot views).
    EXPECT_EQ(read(kDcmdLdQueryTargetIds, 1, 12), 0u);
    EXPECT_EQ(read(kDcmdLdQueryTargetIds, 2, 12), 0u);
    // This list refuses an unknown type with 3, where the drive list answers 2.
    EXPECT_EQ(read(kDcmdLdQueryTargetIds, 3, 12), 3u);
}

TEST_F(FwDriveListsTest, ASpinUpRequestShorterThanItsCountChangesNothing) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    s.controllers[0].drives[5].spunDown = true;
    start(s);
    std::vector<uint8_t> request(12, 0);
    putLe32(&request[0], 12);
    // The one id that fits, at offset 10, ends the 12-byte buffer, so the second id counted here
    // would lie past it.
    putLe32(&request[4], 2);  // two ids, room for one
    putLe16(&request[10], 5);
    DcmdCbxDpParams p(kDcmdPdSpinUp, 0, 0, 0, request.data(), 12, 0, 0);
    EXPECT_EQ(controller()->execute(&p), 3u);
    // Drive 5 is named by the id that does fit, yet stays spun down: the count is checked before
    // any drive is touched.
    EXPECT_TRUE(model().drives[5].spunDown);
}

}  // namespace
