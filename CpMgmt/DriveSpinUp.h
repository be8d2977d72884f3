// Spinning up the spun-down drives of drive lists before they are put to
// use (a new configuration, drives added to a virtual drive). The firmware
// may be busy spinning them or another set up; the loop asks again until it
// answers with a count, and prints how far it got.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class PhysicalDevice;
class RaidManager;

namespace drivespinup {

// Statuses of the spin-up with which the firmware asks to be asked again.
inline constexpr uint32_t kInProgress = 0x55;       // these drives are still spinning up
inline constexpr uint32_t kOtherInProgress = 0x56;  // another set of drives is

// 0 when every listed drive is spinning (or none needed it), kFailed when
// only some came up, else the firmware status; each with its message.
uint32_t spinUp(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* lists);

}  // namespace drivespinup
