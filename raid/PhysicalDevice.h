// A physical drive (or another device of the controller, such as an
// enclosure) as an element of the RAID model. Every operation of its data
// interface has an operation of the same name here that forwards to the data
// object and returns its result unchanged; the element adds the array and
// the spare the configuration builder records in it.
#pragma once

#include <cstdint>

#include "raid/PdData.h"
#include "raid/RaidElement.h"

class Array;
class Spare;

class PhysicalDevice : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    PhysicalDevice(PdData* data, Controller* controller) : RaidElement(data, controller), pdData_(data) {}

    // The array the drive is a member of, or null; always 0.
    uint32_t getArray(Array** out) {
        *out = array_;
        return 0;
    }
    uint32_t setArray(Array* array) {
        array_ = array;
        return 0;
    }
    Spare* getSpare() const { return spare_; }
    uint32_t setSpare(Spare* spare) {
        spare_ = spare;
        return 0;
    }

    // ---- Forwards to the data object ----
    uint32_t getDeviceId(uint16_t* out) { return pdData_->getDeviceId(out); }
    uint32_t isNotPresent(uint8_t* out) { return pdData_->isNotPresent(out); }
    uint32_t getBlockSize(uint16_t* out) { return pdData_->getBlockSize(out); }
    uint32_t getEmulatedBlockSize(uint16_t* out) { return pdData_->getEmulatedBlockSize(out); }

protected:
    PdData* pdData() const { return pdData_; }

private:
    PdData* pdData_;
    Array* array_ = nullptr;
    Spare* spare_ = nullptr;
};
