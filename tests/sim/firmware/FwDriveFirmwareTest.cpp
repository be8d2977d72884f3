// The simulated drive firmware download where the product's command does not
// reach: the prepare commands the controller refuses, and the transfers a
// drive refuses (out of order, past the image, no image announced, not an
// image it takes), each leaving the drive as it was; the revision is taken
// only from a whole (and, when deferred, activated) image.
#include "sim/firmware/FwDriveFirmware.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/passthrough/SimPassThrough.h"

namespace {

using sim::FwDownloadState;

// Drives the simulated firmware download without the product: prepare calls the controller
// command's handler, writeBuffer goes through the pass-through dispatcher, and both act on the one
// model c_ whose drives and events the tests read back. A drive takes segments only after a
// prepare has announced the image's size to it, and then from offset 0 without gaps. In deferred
// mode a separate activate command has to follow the last segment. Refusals are checked by
// comparing all the drives with a copy taken just before.
class FwDriveDownload : public ::testing::Test {
protected:
    void SetUp() override {
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        c_ = s.controllers.at(0);
    }
    // Takes the id as an index, which holds while the preset numbers its drives from 0 in order;
    // at() throws for an id past the end.
    sim::DriveModel& drive(uint16_t id) { return c_.drives.at(id); }

    uint8_t prepare(uint16_t device, uint8_t commands, uint32_t size) {
        // The block starts zeroed, so just the command bits and the little-endian image size are
        // set; the device travels in the first mailbox word.
        std::vector<uint8_t> block(fwdownload::kPrepareSize, 0);
        block[fwdownload::kPrepareCommands] = commands;
        putLe32(&block[fwdownload::kPrepareImageSize], size);
        sim::FwRequest r{c_,           kDcmdCtrlPrepareDriveFirmware,       {device, 0, 0},
                         block.data(), static_cast<uint32_t>(block.size()), false};
        return sim::SimFirmware::builtIn(kDcmdCtrlPrepareDriveFirmware)(r);
    }
    // WRITE BUFFER of `bytes` at `offset` in `mode` to drive `device`.
    uint8_t writeBuffer(uint16_t device, uint8_t mode, uint32_t offset, std::vector<uint8_t> bytes) {
        // The array has 16 bytes, but the request passes a CDB length of 10.
        uint8_t cdb[16] = {fwdownload::kWriteBuffer, mode};
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 3; ++i) {
            // Offset and length are 24-bit big-endian fields at bytes 3 and 6: an offset of 1000
            // (0x0003E8) becomes 00 03 E8.
            cdb[3 + i] = static_cast<uint8_t>(offset >> (16 - 8 * i));
            cdb[6 + i] = static_cast<uint8_t>(length >> (16 - 8 * i));
        }
        uint8_t sense[32] = {};
        sim::FwPassThrough r{c_,    4,    static_cast<uint8_t>(device), 0, cdb, 10, bytes.data(), length,
                             sense, false};
        return sim::SimPassThrough::dispatch(r, nullptr);
    }

    sim::ControllerModel c_{sim::newEntity<sim::ControllerModel>()};
};

TEST_F(FwDriveDownload, PrepareRefusalsChangeNothing) {
    drive(1).fwDownloadState = static_cast<uint8_t>(FwDownloadState::Receiving);  // its array's other member
    // Copied after drive 1 is forced into Receiving, so that setup does not count as a change.
    const std::vector<sim::DriveModel> before = c_.drives;
    const size_t events = c_.events.size();
    EXPECT_EQ(prepare(40, 1, 1000), sim::kFwNoDevice);
    EXPECT_EQ(prepare(5, 0, 1000), sim::kFwInvalidArgs);
    EXPECT_EQ(prepare(5, 1, sim::FwDriveFirmware::kHeaderSize - 1), sim::kFwInvalidArgs);
    EXPECT_EQ(prepare(0, 1, 1000), 0x40);
    EXPECT_EQ(c_.drives, before);
    EXPECT_EQ(c_.events.size(), events);

    // Drive 5 refused two requests above and still accepts this one; 70000 also needs more than 16
    // bits of the size field.
    EXPECT_EQ(prepare(5, 3, 70000), sim::kFwOk);
    EXPECT_EQ(drive(5).fwDownloadState, static_cast<uint8_t>(FwDownloadState::Receiving));
    EXPECT_EQ(drive(5).fwDownloadCommands, 3);
}

TEST_F(FwDriveDownload, TheImageIsTakenWholeAndInOrder) {
    const std::vector<uint8_t> image = sim::FwDriveFirmware::image("B777", 1500);
    // A half-open range: part(0, 1000) and part(1000, 1500) together are the whole image.
    const auto part = [&](size_t from, size_t to) {
        return std::vector<uint8_t>(image.begin() + static_cast<long>(from),
                                    image.begin() + static_cast<long>(to));
    };
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 0, part(0, 1000)), sim::kFwScsiError)
        << "none announced";
    ASSERT_EQ(prepare(5, 2, 1500), sim::kFwOk);
    // Taken after the announcement, so the four refusals below must leave the announced download
    // itself as it was.
    const std::vector<sim::DriveModel> announced = c_.drives;
    std::vector<uint8_t> noHeader = part(0, 1000);
    // Spoils the first byte of the header, so the first segment is not recognised as an image.
    noHeader[0] ^= 0xFF;
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 0, noHeader), sim::kFwScsiError);
    // A correct second half, refused because nothing has been received before offset 1000.
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 1000, part(1000, 1500)), sim::kFwScsiError);
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeActivate, 0, {}), sim::kFwScsiError);
    EXPECT_EQ(c_.drives, announced);

    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 0, part(0, 1000)), sim::kFwOk);
    EXPECT_EQ(drive(5).revision, "A001");
    // The offset is the expected one, but 1000 + 1500 ends at 2500, beyond the announced 1500. The
    // next segment succeeds, so the refusal kept the 1000 bytes already received.
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 1000, image), sim::kFwScsiError) << "past the image";
    EXPECT_EQ(writeBuffer(5, fwdownload::kModeSegment, 1000, part(1000, 1500)), sim::kFwOk);
    EXPECT_EQ(drive(5).revision, "B777");
    EXPECT_EQ(drive(5).fwDownloadState, static_cast<uint8_t>(FwDownloadState::None));
    EXPECT_EQ(c_.events.back().description, "PD 05 firmware updated to B777");

    // Deferred: whole, then activated.
    ASSERT_EQ(prepare(6, 2, 1500), sim::kFwOk);
    // All 1500 bytes in one transfer: the drive then waits in Activation with its old revision
    // until the activate command.
    EXPECT_EQ(writeBuffer(6, fwdownload::kModeSegmentDeferred, 0, image), sim::kFwOk);
    EXPECT_EQ(drive(6).fwDownloadState, static_cast<uint8_t>(FwDownloadState::Activation));
    EXPECT_EQ(drive(6).revision, "A001");
    EXPECT_EQ(writeBuffer(6, fwdownload::kModeActivate, 0, {}), sim::kFwOk);
    EXPECT_EQ(drive(6).revision, "B777");
}

}  // namespace
