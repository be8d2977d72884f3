// Our own time call over the system clock.
#include <cstdint>

#include "platform/VxPlatform.h"

namespace {
// The system clock counts 100-nanosecond ticks since 1601-01-01 UTC.
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksTo1970 = 116444736000000000;
}  // namespace

int64_t VxTimeNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<int64_t>((ticks - kTicksTo1970) / kTicksPerSecond);
}
