// The battery's learn cycle and charging, which run on the host's clock: a
// learn cycle discharges the pack for the module's learn time, then the pack
// charges back to full at its charge rate. An automatic learn cycle starts
// at the properties' next learn time (or, in warn mode, only asks for one).
#pragma once

#include <cstdint>

#include "sim/model/SimModel.h"

namespace sim {

class FwBattery {
public:
    // Battery types whose status words have a layout of their own.
    static constexpr uint8_t kTypeBbu = 2;
    static constexpr uint8_t kTypeCapacitor = 6;

    // Status bits the learn cycle and charging change.
    static constexpr uint32_t kCharging = 1u << 3;
    static constexpr uint32_t kDischarging = 1u << 4;
    static constexpr uint32_t kLearnRequested = 1u << 5;
    static constexpr uint32_t kLearnActive = 1u << 6;
    static constexpr uint32_t kPeriodicLearn = 1u << 12;
    static constexpr uint32_t kTransparentLearn = 1u << 13;

    // Starts a learn cycle on the controller's battery, and logs it.
    static void startLearn(ControllerModel& c, BatteryModel& b);
    // Whether the battery learns or charges: the clock must be kept for it.
    static bool runs(const ControllerModel& c);
    // Moves a running learn cycle and charging on by `passed` seconds; true
    // while one still runs.
    static bool settle(ControllerModel& c, int64_t passed);
    // Starts the automatic learn cycle (or asks for one) once the
    // controller's clock, at `nowSeconds` of the host's, reaches the next
    // learn time; true when it did.
    static bool startDueLearn(ControllerModel& c, int64_t nowSeconds);
};

}  // namespace sim
