// Lists the controllers reached through the driver: one identifier per
// controller the generic SCSI device manager finds, sorted by PCI location.
#pragma once

#include "ctrl/ControllerExplorer.h"

class ScsiControllerId;

class WindowsControllerExplorer : public ControllerExplorer {
public:
    static WindowsControllerExplorer* getInstance();

    // Null when `supported` is null or no controller is found.
    ArrayList<ControllerId*>* explore(ArrayList<VxVendorDeviceId*>* supported) override;
    ~WindowsControllerExplorer() override;
    // Deletes what the last exploration found.
    void releaseFound();

private:
    WindowsControllerExplorer() = default;

    ArrayList<ScsiControllerId*>* found_ = nullptr;  // the enumeration's list, owned
};
