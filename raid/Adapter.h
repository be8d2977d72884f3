// The controller as an element of its RAID model. Every operation of its
// data interface has an operation of the same name here that forwards to the
// data object and returns its result unchanged; the boot drive and boot
// virtual drive are answered as elements of the model.
#pragma once

#include <cstdint>

#include "raid/AdapterData.h"
#include "raid/RaidElement.h"

class PhysicalDevice;
class VirtualDisk;

class Adapter : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    Adapter(AdapterData* data, Controller* controller) : RaidElement(data, controller), adapterData_(data) {}

    string toString() override { return adapterData_->toString(); }

    // ---- Forwards to the data object ----
    uint32_t getOemId(uint32_t* oemId) { return adapterData_->getOemId(oemId); }
    uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel, uint16_t* appLevel) {
        return adapterData_->checkFwForwardCompatibility(updateNeeded, fwLevel, appLevel);
    }
    uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel, uint16_t* appLevel) {
        return adapterData_->checkFwBackwardCompatibility(updateNeeded, fwLevel, appLevel);
    }
    uint32_t loadProperties() { return adapterData_->loadProperties(); }
    uint32_t commitProperties() { return adapterData_->commitProperties(); }
    uint32_t getConnectorNameCount(uint8_t* count) { return adapterData_->getConnectorNameCount(count); }
    uint32_t getConnectorTableEntryId(uint8_t index, uint8_t* id) {
        return adapterData_->getConnectorTableEntryId(index, id);
    }
    uint32_t getConnectorName(uint8_t index, string** name) {
        return adapterData_->getConnectorName(index, name);
    }

private:
    AdapterData* adapterData_;
};
