// The data length and direction of every firmware and driver opcode: the
// product builds its frames from these rows. The simulated firmware keeps its
// own expectations and does not read these, so a wrong row here is refused by
// the receiving side instead of being agreed with.
#pragma once

#include <cstddef>
#include <cstdint>

// How a row's data length is found.
enum class LengthRule : uint8_t {
    Fixed,    // always `length`
    Given,    // the caller's length, also when it is 0
    GivenOr,  // the caller's length when it is not 0, else `length`
};

struct CbxOpcodeEntry {
    uint32_t opcode;
    LengthRule rule;
    uint32_t length;
    uint16_t flags;
};

class CbxOpcodeTable {
public:
    // Rows must be sorted by opcode.
    CbxOpcodeTable(const CbxOpcodeEntry* rows, size_t count, uint32_t defaultLength, uint16_t defaultFlags);

    static const CbxOpcodeTable& dcmd();    // controller commands
    static const CbxOpcodeTable& priv();    // private controller commands
    static const CbxOpcodeTable& driver();  // commands the driver answers itself

    // The row of an opcode, or null when the table does not list it.
    const CbxOpcodeEntry* find(uint32_t opcode) const;

    // Data length for an opcode and the length a caller gave; the table's
    // default for an opcode it does not list.
    uint32_t dataLength(uint32_t opcode, uint32_t givenLength) const;
    uint16_t flags(uint32_t opcode) const;

    // Whether a frame's data length fits the row (any length the row can yield).
    static bool lengthFits(const CbxOpcodeEntry& row, uint32_t length);

    size_t size() const { return count_; }
    const CbxOpcodeEntry& row(size_t index) const { return rows_[index]; }
    uint32_t defaultLength() const { return defaultLength_; }
    uint16_t defaultFlags() const { return defaultFlags_; }

private:
    const CbxOpcodeEntry* rows_;
    size_t count_;
    uint32_t defaultLength_;
    uint16_t defaultFlags_;
};
