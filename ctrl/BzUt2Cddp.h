// The controller detector of the storage-library controllers; they have no
// PCI information of their own.
#pragma once

#include "ctrl/ControllerDetectorDataProvider.h"

class BzUt2Cddp : public ControllerDetectorDataProvider {
public:
    static BzUt2Cddp* getInstance();
    // A new CddpData (its ids are not read: such a controller is always of
    // the library type); null for a null id.
    CddpData* getCddpData(ControllerId* id) override;
    int8_t getPciInfo(ControllerId*, void*) override { return 0; }

private:
    BzUt2Cddp() = default;
};
