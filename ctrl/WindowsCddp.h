// The controller detector for controllers reached through the driver.
#pragma once

#include "ctrl/ControllerDetectorDataProvider.h"

class WindowsCddp : public ControllerDetectorDataProvider {
public:
    static WindowsCddp* getInstance();

    // From the identifier's four PCI ids; null for a null or foreign id.
    CddpData* getCddpData(ControllerId* id) override;
    // Driver command kDriverGetPciInfo for the identifier.
    int8_t getPciInfo(ControllerId* id, void* out) override;

private:
    WindowsCddp() = default;
};
