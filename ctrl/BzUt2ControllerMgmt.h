// The controller manager of the storage-library controllers.
#pragma once

#include "ctrl/ControllerMgmt.h"

class BzUt2ControllerMgmt : public ControllerMgmt {
public:
    // The process-wide manager; the argument is ignored.
    static BzUt2ControllerMgmt* getInstance(uint8_t unused);

    ArrayList<ControllerId*>* getControllerIdList() override;
    // A controller of the library type with the library's data provider.
    Controller* getController(ControllerId* id) override;

private:
    BzUt2ControllerMgmt() = default;
};
