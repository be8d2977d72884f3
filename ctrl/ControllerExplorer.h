// Lists the identifiers of the controllers a controller manager can reach.
#pragma once

#include "core/ArrayList.h"

class ControllerId;
struct VxVendorDeviceId;

class ControllerExplorer {
public:
    // A new list the caller owns, or null when there is no controller.
    virtual ArrayList<ControllerId*>* explore(ArrayList<VxVendorDeviceId*>* supported) = 0;
    virtual ~ControllerExplorer() = default;
};
