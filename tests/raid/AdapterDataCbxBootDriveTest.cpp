// The boot drive and BIOS options through the data object: setters change
// the held block, one commit sends it back with a checksum the controller
// accepts, and the getters tell a virtual drive, a physical drive and none
// apart as the block records them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"

namespace {

// Exercises the boot-drive block held by AdapterDataCbx against a simulated controller. A data
// object reads the block at its first use and keeps it; setters change that copy, and commit sends
// it if something changed. The tests prepare the model, call the object, then look at the model
// and at the number of commands sent. Because the block is kept, a test that wants to see the
// controller's present state makes a new data object, and changes to the model must come before
// that object's first read.
class AdapterDataCbxBootDriveTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Callers use it as vd(1).get(), so the disk is gone at the end of that statement. The data
    // object therefore has to take the target id during the call and cannot keep the pointer for
    // the commit.
    std::unique_ptr<VirtualDisk> vd(uint16_t target) {
        return std::make_unique<VirtualDisk>(new VdDataCbx(controller(), new VdIdCbx(0, target, 1)),
                                             controller());
    }
    std::unique_ptr<PhysicalDevice> pd(uint16_t deviceId) {
        return std::make_unique<PhysicalDevice>(new PdDataCbx(controller(), new PdIdCbx(deviceId)),
                                                controller());
    }
};

TEST_F(AdapterDataCbxBootDriveTest, SettersThenOneCommitSendOneReadAndOneValidWrite) {
    AdapterDataCbx data(controller());
    // Performs the one read; the setters below work on the block it brought in.
    ASSERT_EQ(data.beginBootDriveUpdate(), 0u);
    ASSERT_EQ(data.setBiosEnabled(0), 0u);
    ASSERT_EQ(data.setBiosStopOnError(0), 0u);
    ASSERT_EQ(data.setBootVd(vd(1).get()), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 0u) << "nothing before the commit";
    ASSERT_EQ(data.commitBootDriveUpdate(), 0u) << "the controller took the checksum";
    EXPECT_EQ(sent(kDcmdCtrlGetBootDrive), 1u);
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 1u);
    // The model stores the opposite sense: enabled 0 becomes biosDisabled true, and stop-on-error
    // 0 becomes error mode 1. The getters further down turn both back.
    EXPECT_TRUE(model().biosDisabled);
    EXPECT_EQ(model().biosErrorMode, 1);
    EXPECT_EQ(model().bootDrive, 1);
    EXPECT_FALSE(model().bootDriveIsPd);
    EXPECT_EQ(data.commitBootDriveUpdate(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 1u) << "no change left to send";

    // A new object has to read from the controller, so the values below are those the commit
    // delivered and not the ones the setters left in data.
    AdapterDataCbx fresh(controller());
    // Filled with a value that is neither 0 nor 1, so that a getter which returned success without
    // writing would show.
    uint8_t enabled = 0xEE, stop = 0xEE;
    ASSERT_EQ(fresh.getBiosEnabled(&enabled), 0u);
    ASSERT_EQ(fresh.getBiosStopOnError(&stop), 0u);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(stop, 0);
    VdId* id = nullptr;
    ASSERT_EQ(fresh.getBootVd(&id), 0u);
    ASSERT_NE(id, nullptr);
    // getBootVd hands over an id that the caller must delete.
    std::unique_ptr<VdId> owned(id);
    EXPECT_EQ(owned->getTargetId(), 1);
    EXPECT_EQ(static_cast<VdIdCbx*>(id)->getSeqNum(), VdIdCbx::kNoSeqNum);
    // Finding no physical boot drive is not an error: the call returns 0 and leaves the output as
    // it was.
    uint16_t device = 0xABCD;
    ASSERT_EQ(fresh.getBootPd(&device), 0u);
    EXPECT_EQ(device, 0xABCD) << "a virtual drive is no physical boot drive";
}

// The checksum makes the 64 bytes add up to 0: bytes 0 to 62 summing to
// 0x134 need 0xCC, as 0x1234 does.
uint8_t g_written[64];
// Set by the test before captureWrite is installed, as the hook calls it without a check.
sim::FwHandler g_realWrite = nullptr;

// Copies the block before passing it on, so g_written holds the bytes as they were sent, and
// returns the real handler's status so that a bad checksum still fails the commit.
uint8_t captureWrite(sim::FwRequest& r) {
    std::memcpy(g_written, r.data, sizeof g_written);
    return g_realWrite(r);
}

TEST_F(AdapterDataCbxBootDriveTest, ChecksumCompletesTheSumToZero) {
    // setBootPd asks the controller for the drive's device id, so a drive 48 has to exist in the
    // model.
    sim::DriveModel drive = sim::newEntity<sim::DriveModel>();
    drive.id = 48;
    model().drives.push_back(drive);
    model().keyAgentFlags = 0xFF;
    model().biosErrorMode = 3;
    model().biosAutoSelectBootVd = true;
    g_realWrite = sim::SimFirmware::builtIn(kDcmdCtrlSetBootDrive);
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlSetBootDrive, captureWrite);
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setBootPd(pd(48).get()), 0u);  // 48 + 1 (a drive) + 0xFF + 3 + 1 = 0x134
    ASSERT_EQ(data.commitBootDriveUpdate(), 0u);
    // Only the low byte of the sum counts: 0x134 leaves 0x34, and 0x34 + 0xCC = 0x100, which is 0
    // in a byte.
    EXPECT_EQ(g_written[63], 0xCC);
    EXPECT_EQ(model().bootDrive, 48) << "the controller took it";
}

TEST_F(AdapterDataCbxBootDriveTest, UnsetLeavesNoPhysicalBootDriveButAnIdOfNone) {
    model().bootDrive = 5;
    model().bootDriveIsPd = true;
    {
        AdapterDataCbx data(controller());
        uint16_t device = 0;
        ASSERT_EQ(data.getBootPd(&device), 0u);
        EXPECT_EQ(device, 5);
        VdId* id = nullptr;
        ASSERT_EQ(data.getBootVd(&id), 0u);
        EXPECT_EQ(id, nullptr) << "a physical drive is no virtual boot drive";
        // Drive 3 is passed while 5 is the boot drive, and the setting is cleared all the same.
        ASSERT_EQ(data.unsetBootPd(pd(3).get()), 0u) << "the drive named is not compared";
        ASSERT_EQ(data.commitBootDriveUpdate(), 0u);
    }
    EXPECT_EQ(model().bootDrive, 0xFFFF);
    EXPECT_FALSE(model().bootDriveIsPd);

    AdapterDataCbx data(controller());
    uint16_t device = 0xABCD;
    ASSERT_EQ(data.getBootPd(&device), 0u);
    EXPECT_EQ(device, 0xABCD);
    VdId* id = nullptr;
    ASSERT_EQ(data.getBootVd(&id), 0u);
    // After the unset the block holds 0xFFFF without the physical-drive mark, so it reads as a
    // virtual drive with that target id.
    ASSERT_NE(id, nullptr) << "0xFFFF is not the short form of none";
    std::unique_ptr<VdId> owned(id);
    EXPECT_EQ(owned->getTargetId(), 0xFFFF);

    // The short form names nothing, whichever kind.
    model().bootDrive = 0x00FF;
    // data already holds the block with 0xFFFF, so the changed model is visible to a new object
    // only.
    AdapterDataCbx shortNone(controller());
    // Cleared first, as it still points to the id that owned will delete and the check below
    // expects null.
    id = nullptr;
    ASSERT_EQ(shortNone.getBootVd(&id), 0u);
    EXPECT_EQ(id, nullptr);
}

TEST_F(AdapterDataCbxBootDriveTest, PhysicalBootDriveTakesTheDrivesDeviceId) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setBootPd(pd(6).get()), 0u);
    ASSERT_EQ(data.commitBootDriveUpdate(), 0u);
    EXPECT_EQ(model().bootDrive, 6);
    EXPECT_TRUE(model().bootDriveIsPd);

    // A drive whose id cannot be read gives its status; the block stays as it was.
    forgetTrace();
    AdapterDataCbx other(controller());
    EXPECT_EQ(other.setBootPd(pd(40).get()), sim::kFwNoDevice);
    EXPECT_EQ(other.unsetBootPd(pd(40).get()), sim::kFwNoDevice);
    EXPECT_EQ(other.setBootVd(nullptr), kFailed);
    // None of the refused calls changed the block, so there is nothing to send and the commit
    // succeeds.
    EXPECT_EQ(other.commitBootDriveUpdate(), 0u);
    // Not even a read was sent: the setters failed on the drive before they needed the block.
    EXPECT_EQ(sent(kDcmdCtrlGetBootDrive), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 0u);
}

TEST_F(AdapterDataCbxBootDriveTest, ReadFailuresAndTheKeyAgentFlags) {
    model().keyAgentFlags = 0x11;
    // The failure applies to one read, as the next one succeeds.
    failWith(kDcmdCtrlGetBootDrive, 0x0C);
    AdapterDataCbx data(controller());
    EXPECT_EQ(data.beginBootDriveUpdate(), 0x0Cu);
    EXPECT_EQ(data.setBiosEnabled(1), 0u) << "the next use reads again";
    uint8_t flags = 0;
    ASSERT_EQ(data.getKeyAgentFlags(&flags), 0u);
    EXPECT_EQ(flags, 0x11);
    // One failed read and one good one. The flags came from the block that setBiosEnabled had
    // loaded, without a third.
    EXPECT_EQ(sent(kDcmdCtrlGetBootDrive), 2u);
}

}  // namespace
