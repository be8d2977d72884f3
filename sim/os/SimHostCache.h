// What the built-in storage library answers for the host SSD cache (packets
// of the controller type) and for the controllers it reaches (controller
// information, flash-card status), from the host's typed model: the host
// cache, its devices and the library controllers' descriptions.
#pragma once

#include <cstdint>

#include "sim/model/SimState.h"

namespace sim {

// One host-cache command with its data area of `size` bytes: the status the
// library returns. A change to the model sets `changed`; a refused command
// changes nothing.
uint32_t hostCacheCommand(HostState& state, uint8_t command, uint8_t* data, uint32_t size, bool& changed);

// The 2048-byte controller information and the 22-byte flash-card status of
// library controller `id` (one without a description answers with the
// declared defaults). A short data area is refused.
uint32_t libControllerInfo(const HostState& state, uint32_t id, uint8_t* data, uint32_t size);
uint32_t flashCardStatus(const HostState& state, uint32_t id, uint8_t* data, uint32_t size);

}  // namespace sim
