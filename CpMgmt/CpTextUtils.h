// Small text helpers the command processors share.
#pragma once

#include <cstdint>

// What the virtual-drive lines of the displays ("%sVirtual Drive: ...")
// put before their words for an SSD cache volume.
inline constexpr char kSsdCacheVdPrefix[] = "Quickstack ";

// Leading blanks, an optional 0x / 0X, then hexadecimal digits up to the
// first other character; 0 when there is no digit.
uint64_t parseHex(const char* text);
// Ends the line at its first '#'.
void stripComment(char* line);
// "%d" of the enclosure id, or "N/A" for 0xFFFF (no enclosure), in one
// process-wide buffer that the next call overwrites.
char* formatEnclosureId(uint16_t id);
