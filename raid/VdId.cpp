/*
 * Builds firmware drive ids and sets the inherited drive number to the target id's low byte, both
 * at construction and when the target id changes.
 */
#include "raid/VdId.h"

#include <cstdio>

VdIdCbx::VdIdCbx(uint8_t, uint16_t targetId, uint16_t seqNum)
    : VdId(static_cast<uint8_t>(targetId & 0xFF)), targetId_(targetId), seqNum_(seqNum) {}

string VdIdCbx::toString() const {
    char text[32];
    std::snprintf(text, sizeof text, "VD target %u", targetId_);
    return string(text);
}

bool VdIdCbx::equals(const RaidElementId* other) const {
    const auto* vd = dynamic_cast<const VdIdCbx*>(other);
    // A null or another kind of id makes the cast null and so compares unequal.
    return vd != nullptr && vd->getTargetId() == targetId_;
}

void VdIdCbx::setTargetId(uint16_t targetId) {
    targetId_ = targetId;
    setVdNumber(static_cast<uint8_t>(targetId & 0xFF));
}
