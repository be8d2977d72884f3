// The configuration image of a controller's model, for the replies that
// carry one beside the configuration read itself (a mirror's view).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim {

std::vector<uint8_t> composeConfiguration(const ControllerModel& c);
// By array id, the first block that no span of a virtual drive takes (the
// spans sit one after the other in the order the virtual drives are listed);
// arrays without spans are absent.
std::unordered_map<uint32_t, uint64_t> arraySpanEnds(const ControllerModel& c);
// The blocks an array gives per member: its size when the host set one, else
// what its smallest member holds.
uint64_t arrayBlocks(const ControllerModel& c, const ArrayModel& a);

}  // namespace sim
