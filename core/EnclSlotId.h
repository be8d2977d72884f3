// One enclosure:slot pair of a command-line drive list.
#pragma once

#include <cstdint>

class EnclSlotId {
public:
    // Enclosure ids with a meaning of their own in the parsers.
    static constexpr uint16_t kNoEnclosure = 0xFFFF;          // none was given
    static constexpr uint16_t kUnresolvedEnclosure = 0xCCCC;  // given as "?"

    EnclSlotId(uint16_t enclId, uint8_t slot) : enclId_(enclId), slot_(slot) {}
    virtual ~EnclSlotId() = default;

    uint16_t getEnclId() const { return enclId_; }
    uint8_t getSlot() const { return slot_; }

private:
    uint16_t enclId_;
    uint8_t slot_;
};
