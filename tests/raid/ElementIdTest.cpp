// Drive and virtual-drive ids: a virtual drive is the same one whatever the
// sequence number of the reference, and is numbered by its target id.
#include <gtest/gtest.h>

#include "raid/PhysicalDeviceId.h"
#include "raid/VdId.h"

namespace {

TEST(ElementId, VirtualDrivesAreEqualByTargetIdOnly) {
    const VdIdCbx a(0, 3, 7);
    const VdIdCbx sameTarget(9, 3, 8);
    const VdIdCbx other(0, 4, 7);
    const PdIdCbx drive(3);
    EXPECT_TRUE(a.equals(&sameTarget));
    EXPECT_FALSE(a.equals(&other));
    EXPECT_FALSE(a.equals(&drive));
    EXPECT_FALSE(a.equals(nullptr));
}

TEST(ElementId, AVirtualDriveIsNumberedByTheLowByteOfItsTargetId) {
    VdIdCbx id(42, 0x0105, VdIdCbx::kNoSeqNum);
    EXPECT_EQ(id.getVdNumber(), 5);
    id.setTargetId(0x0007);
    EXPECT_EQ(id.getVdNumber(), 7);
    EXPECT_EQ(id.getTargetId(), 7);
    EXPECT_EQ(id.getSeqNum(), VdIdCbx::kNoSeqNum);
}

TEST(ElementId, ADriveKnownOnlyByItsDeviceIdHasNoPlace) {
    const PdIdCbx id(300);
    EXPECT_EQ(id.getDeviceId(), 300);
    EXPECT_EQ(id.getEnclIndex(), PdIdCbx::kNoEnclIndex);
    EXPECT_EQ(id.getSlotNumber(), PdIdCbx::kNoSlot);
    EXPECT_EQ(id.getEnclDeviceId(), PdIdCbx::kNoEnclDeviceId);
}

}  // namespace
