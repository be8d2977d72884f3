// Patrol read as the controller runs it: a background read of every drive
// that holds data or stands by for it (drives configured in an array and hot
// spares; SSDs only when patrol read of SSDs is allowed and on). A run takes
// the controller's operation time; the background settlement moves it on and
// ends it here.
#pragma once

#include <cstdint>

#include "sim/model/SimModel.h"

namespace sim {

class FwPatrolRead {
public:
    // The patrol-read state codes of the status block, by ActivityState.
    static uint8_t stateCode(uint8_t state);

    // Whether a run covers the drive now, and how many drives it covers.
    static bool covers(const ControllerModel& c, const DriveModel& d);
    static uint32_t patrolledDrives(const ControllerModel& c);

    // Whether a run is moving: active and not suspended.
    static bool moving(const ControllerModel& c);

    // Starts a run from its beginning and logs it.
    static void start(ControllerModel& c);
    // Counts the drives a moving run has finished by its progress.
    static void countDone(ControllerModel& c);
    // A run that reached its end: counts the iteration, goes back to ready
    // (automatic mode) or stopped, and logs it.
    static void complete(ControllerModel& c);
    // A run stopped on request, logged.
    static void stop(ControllerModel& c);
};

}  // namespace sim
