// The downgrade permission: once given, a later flash may take firmware older
// than the running one.
#include "ctrl/CbxOpcodes.h"
#include "sim/SimFirmware.h"

namespace sim {
namespace {

uint8_t allowDowngrade(FwRequest& r) {
    if (!r.controller.downgradeAllowed) {
        r.controller.downgradeAllowed = true;
        r.changed = true;
    }
    return kFwOk;
}

const FwRegistration registration(kDcmdCtrlAllowDowngrade, allowDowngrade);

}  // namespace
}  // namespace sim
