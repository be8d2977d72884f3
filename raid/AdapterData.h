// What the command layer can ask of a controller and tell it, as one
// interface over the firmware: capabilities, limits and versions, the
// adjustable properties, maintenance and security. The adapter element
// forwards each of its operations to the one of the same name here.
//
// Every operation returns a status: 0, the firmware status of the command that
// failed, or kFailed for a failure found before or after the firmware (a
// missing argument, a value out of range, an allocation). Values go out
// through the pointers, which are left untouched on failure.
#pragma once

#include <cstdint>

#include "raid/RaidElementData.h"

class AdapterData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // ---- Controller information, capabilities, limits, versions, OEM id ----
    virtual uint32_t getOemId(uint32_t* oemId) = 0;
    // updateNeeded 1 when the firmware needs a newer program.
    virtual uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                 uint16_t* appLevel) = 0;
    // updateNeeded 1 when the program needs newer firmware.
    virtual uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                  uint16_t* appLevel) = 0;

    // ---- Controller properties ----
    // Reads the property block unless it is held already.
    virtual uint32_t loadProperties() = 0;
    // Sends the held block back whole when a setter changed it; else nothing.
    virtual uint32_t commitProperties() = 0;
};
