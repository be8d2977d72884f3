// Descriptions of the firmware status codes, printed when a command ends with
// a firmware status, in two wordings; the alternate one is chosen per run for
// controllers whose OEM asks for it.
#pragma once

#include <cstddef>
#include <cstdint>

struct FwErrorRow {
    uint32_t code;
    uint32_t reserved;  // 0
    const char* text;   // printed literally
};

constexpr size_t kFwErrorRows = 100;

extern const FwErrorRow fwErrorTexts[kFwErrorRows];
extern const FwErrorRow fwErrorTextsAlt[kFwErrorRows];

// Set by the command layer before each command runs; read when the run ends.
extern bool fwErrorAltWording;

// The text of the first row whose code equals `result`, or null.
const char* fwErrorDescription(uint32_t result, bool altWording);
