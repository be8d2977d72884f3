// How a planned RAID level turns into the bytes of a logical-drive record
// and into the blocks each drive gives: shared by every composer of a
// configuration image, so that they agree on levels and extents.
#pragma once

#include <cstdint>

namespace cbxlevel {

// Planned level codes.
enum Code : uint8_t {
    kRaid0 = 0,
    kRaid1 = 1,
    kRaid5 = 5,
    kRaid6 = 6,
    kRaid1ManyDrives = 17,  // a mirror of three or more drives, as the record holds it
    kRaid10 = 32,
    kRaid50 = 33,
    kRaid60 = 34,
};

constexpr uint8_t kParityQualifier = 3;

inline bool isSpanned(uint8_t code) { return code == kRaid10 || code == kRaid50 || code == kRaid60; }

// The drives a span gives to redundancy at a level; false for a level the
// composers do not build.
inline bool redundantDrives(uint8_t code, uint32_t* out) {
    switch (code) {
        case kRaid0:
        case kRaid1:
        case kRaid10: *out = 0; return true;
        case kRaid5:
        case kRaid50: *out = 1; return true;
        case kRaid6:
        case kRaid60: *out = 2; return true;
        default: return false;
    }
}

// The blocks each of `drives` drives gives to `share` blocks of the virtual
// drive. A span too small for its level has no extent (false) rather than a
// division by zero.
inline bool perDriveExtent(uint8_t code, uint64_t share, uint32_t drives, uint64_t* out) {
    uint32_t redundant = 0;
    if (!redundantDrives(code, &redundant) || drives <= redundant) return false;
    if (code == kRaid1 || code == kRaid10) *out = 2 * share / drives;
    else *out = share / (drives - redundant);
    return true;
}

// Primary level and qualifier of the record for `perSpan` drives per span.
inline bool levelBytes(uint8_t code, uint32_t perSpan, uint8_t* primary, uint8_t* qualifier) {
    switch (code) {
        case kRaid0:
            *primary = 0;
            *qualifier = 0;
            return true;
        case kRaid1:
        case kRaid10:
            *primary = perSpan < 3 ? kRaid1 : kRaid1ManyDrives;
            *qualifier = 0;
            return true;
        case kRaid5:
        case kRaid50:
            *primary = kRaid5;
            *qualifier = kParityQualifier;
            return true;
        case kRaid6:
        case kRaid60:
            *primary = kRaid6;
            *qualifier = kParityQualifier;
            return true;
        default: return false;
    }
}

}  // namespace cbxlevel
