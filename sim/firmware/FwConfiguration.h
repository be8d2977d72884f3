// The configuration image of a controller's model, for the replies that
// carry one beside the configuration read itself (a mirror's view).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimModel.h"

namespace sim {

std::vector<uint8_t> composeConfiguration(const ControllerModel& c);

}  // namespace sim
