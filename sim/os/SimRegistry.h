// The open registry keys of the simulated host (platform/VxRegistry.h).
#pragma once

#include <string>
#include <vector>

#include "sim/os/SimHandleTable.h"

namespace sim {

// An open key: its path below the device map ("" for the map itself) and
// the keys of the map as they were when the map was opened.
struct OpenKey {
    std::string path;
    std::vector<std::string> keys;
};

class SimRegistry {
public:
    SimHandleTable<OpenKey> keys{0x7C000000};
};

}  // namespace sim
