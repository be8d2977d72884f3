// The names a controller firmware image file is recognised by: the sixteen
// controller-family signatures that open a component header, and the
// component names that the version check looks for. The program, the
// simulated firmware and the tests' image builder all take them from here,
// so each code is written once. Constants only: both sides of the device
// seam include this header.
#pragma once

#include <cstdint>

namespace fwimage {

// Four characters as the little-endian word that holds them in a file.
constexpr uint32_t fourCc(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

// One per controller family; a header starts with one of them, and a
// controller takes only images made for its own family.
inline constexpr uint32_t kSignatures[16] = {
    fourCc("VXA0"), fourCc("VXA1"), fourCc("VXA2"), fourCc("VXA3"), fourCc("VXB0"), fourCc("VXB1"),
    fourCc("VXB2"), fourCc("VXB3"), fourCc("VXC0"), fourCc("VXC1"), fourCc("VXC2"), fourCc("VXC3"),
    fourCc("VXD0"), fourCc("VXD1"), fourCc("VXD2"), fourCc("VXD3"),
};

constexpr bool isKnownSignature(uint32_t word) {
    for (uint32_t s : kSignatures)
        if (s == word) return true;
    return false;
}

// Component names as they stand in a header (four characters, NUL after).
inline constexpr char kApplicationComponent[] = "APP ";  // the controller's application firmware
inline constexpr char kCacheModuleComponent[] = "FBCM";  // the flash-backed cache module's firmware
inline constexpr char kBiosComponent[] = "BIOS";

}  // namespace fwimage
