// The background operations of drives as the drive's progress block tells
// them (clear, rebuild, copyback, secure erase), and their live display:
// the drives a command chose are redrawn once a second, one bar line each,
// the firmware asked every fifteenth pass (CpMgmt/ProgressView.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raid/PdData.h"

class PhysicalDevice;
class RaidManager;

namespace pdprogress {

// The 32-byte block of PhysicalDevice::getProgress, as words.
struct Block {
    uint32_t words[PdData::kProgressWords] = {};

    bool running(uint32_t bit) const { return (words[0] >> bit & 1u) != 0; }
    bool suspended(uint32_t bit) const { return (words[kSuspendedWord] >> bit & 1u) != 0; }
    // The progress (0 to 65535) and elapsed seconds of the pair at byte `offset`.
    uint16_t progress(uint32_t offset) const { return half(offset); }
    uint16_t elapsed(uint32_t offset) const { return half(offset + 2); }

private:
    static constexpr uint32_t kSuspendedWord = 4;  // byte 16
    uint16_t half(uint32_t offset) const {
        return static_cast<uint16_t>(words[offset / 4 % PdData::kProgressWords] >> (offset % 4 * 8));
    }
};

// Running and suspended bits, and the byte offsets of the pairs.
inline constexpr uint32_t kRebuildBit = 0;
inline constexpr uint32_t kClearBit = 2;
inline constexpr uint32_t kCopybackBit = 3;
inline constexpr uint32_t kEraseBit = 4;
inline constexpr uint32_t kRebuildPair = 4;  // rebuild and copyback
inline constexpr uint32_t kClearPair = 12;   // clear and erase

// The status of the query; the block is zero when it fails.
uint32_t read(PhysicalDevice* pd, Block* out);

// Whole percent and whole minutes, as the one-shot lines show them.
int percent(uint16_t progress);
int minutes(uint16_t elapsed);

// One drive's line: the enclosure ("--" for 0xFFFF) and slot, the bar and
// the time; `error` writes ERROR over the percentage.
std::string driveLine(uint16_t enclosure, uint8_t slot, uint32_t percent, uint16_t elapsed, bool error);

// How a display reads and shows its operation.
struct Form {
    uint32_t heading;    // message printed above the column heading
    uint32_t bit;        // the operation's running bit
    uint32_t pair;       // offset of its progress pair
    bool zeroShowsDone;  // a progress of 0 after the first reading shows 100 %
    // The first reading ends with any refresh after pass 0, or only with one that succeeded.
    bool anyRefreshEndsFirstReading;
};

// A drive the display shows: where it was found (it is looked up again on
// every refresh, so that nothing of the RAID model is held across the
// waits), and the enclosure and slot its line names.
struct Shown {
    uint16_t enclosure;
    uint8_t slot;
    uint16_t lineEnclosure;
    uint8_t lineSlot;
};

// The drive's line names the enclosure and slot the drive reports (the
// found place when it reports nothing).
Shown shownAs(PhysicalDevice* pd, uint16_t enclosure, uint8_t slot);

// Runs the display until no shown drive runs the operation at a refresh, or
// ESC. A failed query shows ERROR on the drive's line and counts a second.
// The result is the status of the last query.
uint32_t display(RaidManager* manager, const std::vector<Shown>& shown, const Form& form);

}  // namespace pdprogress
