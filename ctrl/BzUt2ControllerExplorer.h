// Lists the controllers the storage library reports.
#pragma once

#include "ctrl/ControllerExplorer.h"

class BzUt2ControllerExplorer : public ControllerExplorer {
public:
    static BzUt2ControllerExplorer* getInstance();

    // One identifier per reported controller (at most 16), in the library's
    // order; null when the library reports none or refuses the request (which
    // prints "\n Internal Error. \n").
    ArrayList<ControllerId*>* explore(ArrayList<VxVendorDeviceId*>* supported) override;

private:
    BzUt2ControllerExplorer() = default;
};
