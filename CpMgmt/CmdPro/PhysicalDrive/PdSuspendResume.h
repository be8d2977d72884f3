// Suspend and resume of a drive's rebuild or copyback: the firmware is asked
// whether the drive allows it, then told to do it, and one status line
// (without a line end, so that the lines of several drives follow each
// other) names the drive's device id.
#pragma once

#include <cstdint>

class PhysicalDevice;

namespace pdsuspend {

// The start of each line, by outcome.
struct Texts {
    const char* queryFailed;
    const char* notAllowed;
    const char* failed;
    const char* done;
};

using AllowedQuery = uint32_t (PhysicalDevice::*)(uint8_t*);
using Action = uint32_t (PhysicalDevice::*)();

// 0 when done; the failed query's or action's status, or kFailed when the
// drive does not allow it.
uint32_t apply(PhysicalDevice* pd, const Texts& texts, AllowedQuery allowed, Action action);

}  // namespace pdsuspend
