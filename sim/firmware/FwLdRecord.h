// The 64 bytes that open both a virtual drive's record in the configuration
// image and its information block: 32 property bytes (what a property write
// sends back) and 32 parameter bytes (RAID layout and state). Both replies
// compose them here, so that they never tell two stories about one drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim {

constexpr uint32_t kLdPropertiesSize = 32;
constexpr uint32_t kLdHeadSize = 64;  // properties, then parameters

// What a RAID level is called in the parameters and what it costs in drives.
struct FwLevel {
    uint8_t primary;
    uint8_t qualifier;
    uint8_t secondary;
    uint8_t mirrorCopies;  // 2 for mirrored levels
    uint8_t parityDrives;
};
const FwLevel& fwLevel(const VirtualDriveModel& v);

// The properties and parameters of `v` on controller `c` (whose battery
// decides whether write back is in effect), whose first span has
// `drivesPerSpan` drives and whose record lists `spans` spans.
void putLdHead(const ControllerModel& c, const VirtualDriveModel& v, size_t drivesPerSpan, size_t spans,
               uint8_t* out);

// A property write: the name, the default cache policy, the access and disk
// cache policies, background initialization and the default power-saving
// policy. The reference, the current cache and power-saving policies and the
// snapshot bits are the firmware's own and are not taken. False, with `v`
// unchanged, when a value is not one the firmware knows.
bool applyLdProperties(const uint8_t* in, VirtualDriveModel& v);

// The policy bytes of `v`'s properties that an event of their change
// carries, in the event's order: default cache, access, disk cache, current
// cache, background initialization disabled.
std::vector<uint32_t> ldEventPolicies(const ControllerModel& c, const VirtualDriveModel& v);

}  // namespace sim
