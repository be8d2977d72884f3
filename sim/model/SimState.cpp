#include "sim/model/SimState.h"

namespace sim {

uint32_t HostState::addFault(Fault fault) {
    if (faults.size() >= UINT32_MAX) return 0;
    auto inUse = [this](uint32_t id) {
        for (const Fault& f : faults)
            if (f.id == id) return true;
        return false;
    };
    uint32_t id = nextFaultId == 0 ? 1 : nextFaultId;
    while (inUse(id)) id = id == UINT32_MAX ? 1 : id + 1;
    nextFaultId = id == UINT32_MAX ? 1 : id + 1;
    fault.id = id;
    faults.push_back(fault);
    return id;
}

bool HostState::takeFault(const FaultSite& site, Fault& out, bool& changed) {
    for (size_t i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (!faultMatches(f, site)) continue;
        if (f.passed + 1 < f.nth) {
            ++f.passed;
            changed = true;
            continue;
        }
        out = f;
        if (f.remaining != Fault::kAlways) {
            changed = true;
            if (--f.remaining <= 0) faults.erase(faults.begin() + static_cast<long>(i));
        }
        return true;
    }
    return false;
}

}  // namespace sim
