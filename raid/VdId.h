// How a virtual drive is named: by its number among the controller's virtual
// drives, and, for the firmware, by its target id (mailbox byte 0 of every
// virtual-drive command) with the configuration's sequence number for it.
#pragma once

#include <cstdint>

#include "raid/RaidElementId.h"

class VdId : public RaidElementId {
public:
    explicit VdId(uint8_t vdNumber) : vdNumber_(vdNumber) {}

    virtual uint16_t getTargetId() const = 0;
    // The same virtual drive; how is the kind's own rule.
    virtual bool equals(const RaidElementId* other) const = 0;

    uint8_t getVdNumber() const { return vdNumber_; }
    void setVdNumber(uint8_t vdNumber) { vdNumber_ = vdNumber; }

private:
    uint8_t vdNumber_;
};

class VdIdCbx : public VdId {
public:
    static constexpr uint16_t kNoSeqNum = 0xFFFF;
    // A drive still to be created: no number and no target id yet.
    static constexpr uint8_t kPlannedVdNumber = 0xFF;
    static constexpr uint16_t kPlannedTargetId = 0xFF;

    // The number argument is not used: a firmware id is numbered by the low
    // byte of its target id.
    VdIdCbx(uint8_t ignored, uint16_t targetId, uint16_t seqNum);

    string toString() const override;
    uint16_t getTargetId() const override { return targetId_; }
    // The same target id; the sequence number changes with every
    // configuration change and is not compared.
    bool equals(const RaidElementId* other) const override;

    uint16_t getSeqNum() const { return seqNum_; }
    void setTargetId(uint16_t targetId);
    void setSeqNum(uint16_t seqNum) { seqNum_ = seqNum; }

private:
    uint16_t targetId_;
    uint16_t seqNum_;
};
