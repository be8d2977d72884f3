// Background operations of the simulated controllers run on the host's
// virtual clock: a waiting run, `vxsim advance` or plain time passing moves
// them on, and a later run sees how far an earlier one's got. Each host call
// settles them up to the clock before it runs and again after (which starts
// the clock of what it started): every running operation gains the time
// passed since the last settlement, and one that reaches its end stops.
#pragma once

#include <cstdint>

#include "sim/model/SimState.h"

namespace sim {

class SimBackground {
public:
    // Full progress of an operation (100 %).
    static constexpr uint16_t kDone = 0xFFFF;

    // Moves the running operations of every controller up to `nowSeconds`
    // on the host's clock. True when the state changed: an operation moved
    // or ended, or the clock of a controller started or stopped (a
    // controller keeps the time of its last settlement only while an
    // operation runs on it).
    static bool settle(HostState& state, int64_t nowSeconds);
    static bool settle(ControllerModel& c, int64_t nowSeconds);
    // The same, telling in `running` whether an operation still runs after
    // it: while none does and nothing changes the state, there is nothing
    // to settle.
    static bool settle(HostState& state, int64_t nowSeconds, bool& running);
    static bool settle(ControllerModel& c, int64_t nowSeconds, bool& running);
};

}  // namespace sim
