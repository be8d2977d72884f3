// A hot-spare drive of the configuration: global, or dedicated to arrays
// (linked both ways with them). The drive belongs to the data layer's drive
// cache, never to the spare.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/RaidElement.h"
#include "raid/RaidElementData.h"

class Array;
class PhysicalDevice;

class SpareData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    string toString() override { return string(); }
    virtual uint32_t isEnclAffinity(uint8_t* out) = 0;
    virtual uint32_t isRevertible(uint8_t* out) = 0;
};

// Over the 40-byte spare record of the configuration image (not owned).
class SpareDataCbx : public SpareData {
public:
    SpareDataCbx(Controller* controller, RaidElementId* id) : SpareData(controller, id) {}
    void setRecord(const uint8_t* record) { record_ = record; }
    uint32_t isEnclAffinity(uint8_t* out) override;
    uint32_t isRevertible(uint8_t* out) override;

private:
    const uint8_t* record_ = nullptr;
};

class Spare : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    Spare(SpareData* data, Controller* controller) : RaidElement(data, controller), spareData_(data) {}
    // The drive, when it still names this spare, forgets it.
    ~Spare() override;

    // "Hotspare Information: \n" and the spare's type, affinity and arrays.
    string toString() override;

    uint32_t getPd(PhysicalDevice** out);
    uint32_t setPd(PhysicalDevice* pd);
    // The arrays it is dedicated to; kFailed for a global spare.
    uint32_t getArrayList(ArrayList<Array*>** out);
    uint32_t addArray(Array* array);
    // Forgets one array (an array being deleted unlinks itself).
    uint32_t removeArray(Array* array);

    uint32_t isEnclAffinity(uint8_t* out) { return spareData_->isEnclAffinity(out); }
    uint32_t isRevertible(uint8_t* out) { return spareData_->isRevertible(out); }

private:
    SpareData* spareData_;
    PhysicalDevice* pd_ = nullptr;
    ArrayList<Array*>* arrayList_ = nullptr;
};
