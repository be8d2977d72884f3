// The ends of a virtual drive's background operations, which the host's
// clock reaches (sim/firmware/SimBackground.cpp) rather than a command.
#pragma once

#include <cstddef>

#include "sim/model/SimModel.h"

namespace sim {

// What the end of operation `op` (its index in kVdOperations) leaves behind,
// with its event: a checked or initialised drive is consistent, a
// reconstruction has its drives and level.
void endVdOperation(ControllerModel& c, VirtualDriveModel& v, size_t op);

}  // namespace sim
