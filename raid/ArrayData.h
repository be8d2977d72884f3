// What an array knows of itself over the firmware: its size per member drive
// and its reference, read from its 288-byte record in the configuration
// image, the controller's limit of virtual drives per array, and the size
// change that writes the record back.
#pragma once

#include <cstdint>

#include "raid/RaidElementData.h"

class ArrayIdCbx;

class ArrayData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    virtual uint32_t getSize(uint64_t* out) = 0;  // blocks per member drive
    virtual uint32_t getArrayRef(uint16_t* out) = 0;
    virtual uint32_t getMaxVdsPerArray(uint8_t* out) = 0;
    // 1 when the configuration holds no record for the array; always 0.
    virtual uint32_t isMissing(uint8_t* out) = 0;
    virtual uint32_t setSize(const uint64_t* size) = 0;
};

// Over the array record of a configuration image, which the image's owner
// keeps (not owned here); a null record is an array the configuration names
// but does not hold.
class ArrayDataCbx : public ArrayData {
public:
    // `id` is an ArrayIdCbx (or null); taken over.
    ArrayDataCbx(Controller* controller, ArrayIdCbx* id);

    // "Span Reference: 0x%.2x\n" with the id's array reference.
    string toString() override;

    void setRecord(uint8_t* record) { record_ = record; }

    uint32_t getSize(uint64_t* out) override;
    uint32_t getArrayRef(uint16_t* out) override;
    uint32_t getMaxVdsPerArray(uint8_t* out) override;
    uint32_t isMissing(uint8_t* out) override;
    // Sends the record with the new size; the held record takes the size only
    // once the firmware accepted it, so a refusal leaves it as the firmware
    // still has it.
    uint32_t setSize(const uint64_t* size) override;

private:
    uint8_t* record_ = nullptr;
    ArrayIdCbx* arrayId_;
};
