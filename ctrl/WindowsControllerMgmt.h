// The controller manager for controllers reached through the operating-system
// driver.
#pragma once

#include "ctrl/ControllerMgmt.h"

class WindowsControllerMgmt : public ControllerMgmt {
public:
    // The process-wide manager; the argument is ignored.
    static WindowsControllerMgmt* getInstance(uint8_t unused);

    // Null when the supported-id list is gone; else the explorer's list.
    ArrayList<ControllerId*>* getControllerIdList() override;
    // Detects the type, makes the controller and gives it the driver's data
    // provider; null when any step fails.
    Controller* getController(ControllerId* id) override;

private:
    WindowsControllerMgmt() = default;
};
