// The result every layer gives for a failure that has no more specific code
// (a firmware status or an operating-system error travels as itself).
#pragma once

#include <cstdint>

inline constexpr uint32_t kFailed = 0xFFFFFFFFu;

// A configuration change that the controller made but the operating system
// was not told about (its disks do not show the change yet).
inline constexpr uint32_t kOsUpdateFailed = 0xFFFFFFFEu;
