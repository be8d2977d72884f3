// The ends of a virtual drive's background operations, which the host's
// clock reaches (sim/firmware/SimBackground.cpp) rather than a command.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/model/SimModel.h"

namespace sim {

// What the end of operation `op` (its index in kVdOperations) leaves behind,
// with its event: a checked or initialised drive is consistent, a
// reconstruction has its drives and level.
void endVdOperation(ControllerModel& c, VirtualDriveModel& v, size_t op);

// The allowed-operations word the controller gives a virtual drive it has
// just made: every operation it offers, less those its level, its state and
// the controller's abilities rule out (a check of a drive without
// redundancy, suspending or resuming with nothing running, ...).
uint32_t offeredVdOps(const ControllerModel& c, const VirtualDriveModel& v);

// The allowed-operations word as the drive's query answers it now: the
// word the drive holds, except that suspending is allowed while one of its
// operations moves and resuming while one is suspended.
uint32_t currentVdOps(const VirtualDriveModel& v);

// Deletes `v` as the deletion command does (sim/firmware/FwConfigChanges.cpp):
// the arrays no other drive spans go, with their dedicated spares; `v` is
// gone afterwards.
void removeVirtualDrive(ControllerModel& c, VirtualDriveModel& v);

// A secure erase that has reached its end: logged, and the drive deleted
// when the erase was started so (`v` is then gone).
void endVdErase(ControllerModel& c, VirtualDriveModel& v);

// A new drive with parity that nothing has initialised starts its
// background initialization at once, unless that is disabled for it.
void beginBackgroundInit(ControllerModel& c, VirtualDriveModel& v);

}  // namespace sim
