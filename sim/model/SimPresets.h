// Ready-made host states that `vxsim init` and tests start from.
#pragma once

#include <string>
#include <vector>

#include "sim/model/SimState.h"

namespace sim {

struct SimPreset {
    const char* name;
    const char* description;
    HostState (*build)();
};

class SimPresets {
public:
    static constexpr const char* kDefault = "default";

    static const std::vector<SimPreset>& all();
    // Builds the named preset; false when there is none of that name.
    static bool build(const std::string& name, HostState& out);

    // One controller as the presets make it: the `index`-th storage port at
    // the given PCI location. Presets and tests start from it.
    static ControllerModel makeController(unsigned index, uint8_t bus, uint8_t device, uint8_t function);
};

}  // namespace sim
