// Controller property block: read whole, written whole.
#include <cstring>

#include "ctrl/CbxOpcodes.h"
#include "sim/SimFirmware.h"

namespace sim {
namespace {

uint8_t readProperties(FwRequest& r) {
    std::memcpy(r.data, r.controller.properties.data(), r.controller.properties.size());
    return kFwOk;
}

// Rates are percentages and the coercion mode has three values; a block that
// breaks either is refused whole.
uint8_t writeProperties(FwRequest& r) {
    for (int rate = 8; rate <= 12; ++rate)
        if (r.data[rate] > 100) return kFwInvalidArgs;
    if (r.data[17] > 2) return kFwInvalidArgs;
    std::memcpy(r.controller.properties.data(), r.data, r.controller.properties.size());
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetProperties, readProperties},
    {kDcmdCtrlSetProperties, writeProperties},
};

}  // namespace
}  // namespace sim
