// How a run's result becomes the exit code.
#pragma once

#include <cstdint>

#include "core/Result.h"

// True when the last-status word holds a firmware status: nonzero, bits 16
// to 23 equal to 1, and nonzero low 16 bits.
bool isFirmwareStatus(uint32_t status);

struct ExitChoice {
    uint32_t exitCode;
    bool describe;  // print the firmware error description of the result
};

// The exit code for a nonzero result and the last-status word.
ExitChoice chooseExitCode(uint32_t result, uint32_t status);

// Ends the run: for a nonzero result reads and clears the last-status word
// and prints the firmware error description when one applies; then prints the
// exit-code line. Returns the exit code.
uint32_t finishRun(uint32_t result);

// What the process hands to the system: a process status keeps only 8 bits,
// so codes above 255 become 255 (never a false success such as 256 -> 0).
int processExitStatus(uint32_t exitCode);
