// The device information sets that the simulated host's enumeration calls
// (platform/VxSetupApi.h) hand out, each holding what its class showed when
// it was made.
#pragma once

#include <cstddef>
#include <vector>

#include "sim/os/SimHandleTable.h"
#include "sim/model/SimState.h"

namespace sim {

struct DeviceSet {
    bool interfaces = false;
    std::vector<size_t> members;  // adapter indexes
    std::vector<AdapterModel> adapters;
};

class SimSetupApi {
public:
    SimHandleTable<DeviceSet> sets{0x7E000000};
};

}  // namespace sim
