// The performance monitor's results as comma-separated text: the cache
// metrics (with an entry per virtual drive's cache counts and per SSD cache
// volume), then the overall metrics of each virtual drive, then three blank
// lines. The results come from the firmware: counts and offsets are not
// trusted, and a record is written only when it lies wholly inside the
// results.
#pragma once

#include <cstdint>

class FileHandle;

namespace perfmoncsv {

// Results layout: the cache part at 0, the virtual-drive part where the
// first word says.
constexpr uint32_t kPartOffset = 0;
constexpr uint32_t kCachePeriod = 4;
constexpr uint32_t kDirtyCache = 8;
constexpr uint32_t kCacheUsed = 12;
constexpr uint32_t kReadAheadCache = 16;
constexpr uint32_t kReadAheadSsc = 20;
constexpr uint32_t kUnusedReadAheadCache = 24;
constexpr uint32_t kUnusedReadAheadSsc = 28;
constexpr uint32_t kFlushBlockTime = 32;
constexpr uint32_t kSscCount = 36;      // u16
constexpr uint32_t kLdCacheCount = 38;  // u16
constexpr uint32_t kCacheHeader = 40;
constexpr uint32_t kLdCacheEntry = 104;
constexpr uint32_t kSscEntry = 116;
constexpr uint32_t kLdPartHeader = 8;
constexpr uint32_t kLdEntry = 120;
// What the caller reads for n ordinary virtual drives and c SSD cache
// volumes: both headers, n cache entries, c SSC entries, n overall entries.
constexpr uint32_t kFixedSize = kCacheHeader + kLdPartHeader;
constexpr uint32_t kPerLd = kLdCacheEntry + kLdEntry;
constexpr uint32_t kPerSsc = kSscEntry;
static_assert(kFixedSize == 48 && kPerLd == 224);

// Appends the text of `size` bytes of results to `file`: 0, or 0xFFFFFFFF
// when a write fails.
uint32_t writeResultsCsv(const uint8_t* results, uint32_t size, FileHandle* file);

}  // namespace perfmoncsv
