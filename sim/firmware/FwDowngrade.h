// The controller's change from QX to QXL mode: the firmware takes the
// request at once and makes the change when it next boots.
#pragma once

#include "sim/model/SimModel.h"

namespace sim {

class FwDowngrade {
public:
    // At boot, a pending request is used up: the controller comes up in QXL
    // mode when it finds no memory module, and stays as it was otherwise.
    // True when the model changed.
    static bool atReboot(ControllerModel& c);
};

}  // namespace sim
