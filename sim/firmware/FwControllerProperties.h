// The property block as the firmware lays it out: the controller
// information carries a copy of it, which must always equal what the
// property read gives.
#pragma once

#include <cstdint>

#include "sim/model/SimModel.h"

namespace sim {

constexpr uint32_t kPropertyBlockSize = 64;

// Writes the 64-byte block of `p` to `out`.
void composePropertyBlock(const ControllerProperties& p, uint8_t* out);

}  // namespace sim
