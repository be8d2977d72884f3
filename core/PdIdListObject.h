// One drive named on the command line as the drive and configuration parsers
// hold it: enclosure and slot, and two further fields for array members that
// every construction in the program sets to 0xFFFFFFFF.
#pragma once

#include <cstdint>

class PdIdListObject {
public:
    static constexpr uint32_t kUnset = 0xFFFFFFFF;

    PdIdListObject(uint16_t enclId, uint8_t slot, uint32_t field1 = kUnset, uint32_t field2 = kUnset)
        : enclId_(enclId), slot_(slot), field1_(field1), field2_(field2) {}
    virtual ~PdIdListObject() = default;

    uint16_t getEnclId() const { return enclId_; }
    uint8_t getSlot() const { return slot_; }
    uint32_t getField1() const { return field1_; }
    uint32_t getField2() const { return field2_; }

private:
    uint16_t enclId_;
    uint8_t slot_;
    uint32_t field1_;
    uint32_t field2_;
};
