// The configuration image of a controller's model, for the replies that
// carry one beside the configuration read itself (a mirror's view).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim {

std::vector<uint8_t> composeConfiguration(const ControllerModel& c);
// By array id, where the span of a virtual drive listed after all others
// would start when it takes no offset of its own: the end of the last listed
// span there. Arrays without spans are absent.
std::unordered_map<uint32_t, uint64_t> arraySpanEnds(const ControllerModel& c);

// The span records of the `index`-th virtual drive of `c` (kSpanRoom records
// of kSpanSize bytes at `out`, those it has no span for left as they are), as
// its record in the configuration image holds them.
void putSpanRecords(const ControllerModel& c, size_t index, uint8_t* out);

// One span of a virtual drive on its array, in blocks per member drive.
struct SpanExtent {
    uint32_t array;
    uint16_t target;
    uint64_t start;
    uint64_t blocks;
    bool placed;  // its virtual drive names an offset
};
// The spans of `virtualDrives` (the controller's, or a changed copy of
// them) on the arrays of `c`, in the order the configuration lists them.
std::vector<SpanExtent> spanExtents(const ControllerModel& c,
                                    const std::vector<VirtualDriveModel>& virtualDrives);
// The blocks an array gives per member: its size when the host set one, else
// what its smallest member holds.
uint64_t arrayBlocks(const ControllerModel& c, const ArrayModel& a);

}  // namespace sim
