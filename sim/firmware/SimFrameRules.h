// What the simulated firmware and driver expect of each controller-command
// frame they answer: its data length and the direction bits of its flags word.
// These rows are written from what each command carries, apart from the
// product's opcode tables and without reading them, so that a wrong row on the
// sending side is refused here instead of being agreed with.
#pragma once

#include <cstdint>

namespace sim {

// The direction bits of a frame's flags word.
enum class FwDirection : uint16_t {
    None = 0x00,
    ToFirmware = 0x08,
    ToHost = 0x10,
    Both = 0x18,
};

enum class FwLength : uint8_t {
    Exactly,  // `length` bytes
    NonZero,  // the caller picks the length; the sender never leaves it 0
};

struct FwFrameRule {
    uint32_t opcode;
    FwLength lengthKind;
    uint32_t length;
    FwDirection direction;
};

class SimFrameRules {
public:
    // The rule of an opcode the firmware (or the driver) answers, or null.
    static const FwFrameRule* firmware(uint32_t opcode);
    static const FwFrameRule* driver(uint32_t opcode);

    // Whether a frame's data length and flags word fit a rule.
    static bool fits(const FwFrameRule& rule, uint32_t length, uint16_t frameFlags);
};

}  // namespace sim
