// The controller detector: what type detection and the PCI information need
// to know of an identifier before a controller is made for it.
#pragma once

#include <cstdint>

class CddpData;
class ControllerId;

class ControllerDetectorDataProvider {
public:
    // A new CddpData for the identifier (the caller deletes it), or null.
    virtual CddpData* getCddpData(ControllerId* id) = 0;
    // The 112-byte PCI information into `out`: 0, or -1 when it cannot be read.
    virtual int8_t getPciInfo(ControllerId* id, void* out) = 0;
    virtual ~ControllerDetectorDataProvider() = default;
};
