// The progress block of a virtual drive (VirtualDisk::getProgress): which
// operations run and which are suspended, a bit each, and per operation its
// progress (0 to 65535 for 0 to 100 %) and the seconds it has run. The
// commands that start, stop and watch those operations share its reading.
#pragma once

#include <cstdint>

#include "core/ByteOrder.h"
#include "raid/VdData.h"

namespace vdprogress {

constexpr uint32_t kSize = VdData::kProgressSize;
constexpr uint32_t kRunning = 0;     // u32, a bit per operation
constexpr uint32_t kSuspended = 24;  // u32, the same bits
constexpr uint32_t kPairs = 4;       // u16 progress, u16 seconds per operation, by bit
constexpr uint32_t kPairSize = 4;
static_assert(kPairs + kPairSize * 4 <= kSuspended && kSuspended + 4 <= kSize);

// An operation's bit: the consistency check, the background and the
// foreground initialization, the reconstruction.
enum class Op : uint8_t { Check = 0, BackgroundInit = 1, Init = 2, Reconstruction = 3 };

inline bool running(const uint8_t* block, Op op) {
    return (getLe32(block + kRunning) >> static_cast<unsigned>(op) & 1u) != 0;
}
inline bool suspended(const uint8_t* block, Op op) {
    return (getLe32(block + kSuspended) >> static_cast<unsigned>(op) & 1u) != 0;
}
inline uint16_t progress(const uint8_t* block, Op op) {
    return getLe16(block + kPairs + kPairSize * static_cast<unsigned>(op));
}
inline uint16_t elapsed(const uint8_t* block, Op op) {
    return getLe16(block + kPairs + kPairSize * static_cast<unsigned>(op) + 2);
}

}  // namespace vdprogress
