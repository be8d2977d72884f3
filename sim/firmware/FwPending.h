// Settings that a controller takes up only when it starts again (connector
// modes, link speeds). A write leaves the value in use alone and files the
// new one with the host's changes that wait for a reboot, under the entity
// and field names that `vxsim set` uses, so that `vxsim reboot` applies it as
// it applies a change made there. A read of such a setting gives what the
// controller will use after the reboot: the waiting value, else the one in
// use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/firmware/SimFirmware.h"

namespace sim {

struct FwSetting {
    const char* kind;  // entity kind, as `vxsim set` names it
    std::string ref;   // the entity, in its canonical form
    const char* field;
};

// A field of the request's controller, or of one of its connectors.
FwSetting controllerSetting(const FwRequest& r, const char* field);
FwSetting connectorSetting(const FwRequest& r, uint8_t connectorId, const char* field);

// The value the setting has after the next reboot: the waiting change, or
// `inUse` when none waits, the handler runs without a host, or the waiting
// text is not a number (a list of numbers) up to `max`.
uint32_t numberAfterReboot(const FwRequest& r, const FwSetting& s, uint32_t inUse, uint32_t max);
std::vector<uint32_t> listAfterReboot(const FwRequest& r, const FwSetting& s,
                                      const std::vector<uint32_t>& inUse, uint32_t max);

// Files `value` for the next reboot; a value equal to `inUse` withdraws a
// waiting change instead. False (nothing filed) when the handler runs
// without a host.
bool setNumberAfterReboot(FwRequest& r, const FwSetting& s, uint32_t value, uint32_t inUse);
bool setListAfterReboot(FwRequest& r, const FwSetting& s, const std::vector<uint32_t>& value,
                        const std::vector<uint32_t>& inUse);

}  // namespace sim
