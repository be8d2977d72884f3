// The last-status word: the last failing firmware or driver status of the
// run (0x02010000 | firmware status byte, or the system error code | 2), kept
// for the entry point to choose the exit code.
#pragma once

#include <cstdint>

// The word of a firmware status: this base ORed with the status byte.
inline constexpr uint32_t kFirmwareStatusBase = 0x02010000;

// Stores the word (replacing the previous value; 0 clears it).
void setLastStatus(uint32_t status);
// Returns the word and clears it.
uint32_t takeLastStatus();
