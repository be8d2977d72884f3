/*
 * Formats a block of performance counters as CSV rows and writes them to the file handle it is
 * given. Reads go through Results, which gives 0 for a field that does not fit, and text goes out
 * through CsvText, which remembers a failure. writeResultsCsv builds both, runs the cache section
 * and then the virtual-drive section, and looks at the failure flag only at the end. Each section
 * first needs a nonzero collection period, then walks fixed-size entries and stops at the first
 * that does not fit.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/PerfMonResultsCsv.h"

#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/Result.h"
#include "core/VxFormat.h"

namespace perfmoncsv {
namespace {

// Counts by I/O size and by randomness in the entries.
constexpr uint32_t kSizeBuckets = 6;
constexpr uint32_t kRandomBuckets = 7;
constexpr uint32_t kAccessBuckets = 11;

// A virtual drive's cache counts.
constexpr uint32_t kLdCacheTarget = 0;  // u8
constexpr uint32_t kCacheReads = 8;
constexpr uint32_t kCacheWrites = 32;
constexpr uint32_t kSscReads = 56;
constexpr uint32_t kSscWrites = 80;
// The last table must end where the entry ends: 80 + 4 * 6 = 104. Changing just one of the three
// values fails the build.
static_assert(kSscWrites + 4 * kSizeBuckets == kLdCacheEntry);

// An SSD cache volume's entry.
constexpr uint32_t kSscTarget = 0;  // u8
constexpr uint32_t kSscWindows = 4;
constexpr uint32_t kSscNewWindows = 8;
constexpr uint32_t kSscLinesInUse = 12;  // u8
constexpr uint32_t kSscWindowsWithLines = 16;
constexpr uint32_t kSscReadCount = 20;
constexpr uint32_t kSscWriteCount = 24;
constexpr uint32_t kSscReadAccess = 28;
constexpr uint32_t kSscWriteAccess = 72;
static_assert(kSscWriteAccess + 4 * kAccessBuckets == kSscEntry);

// The virtual-drive part and its entries.
constexpr uint32_t kLdPartLength = 0;
constexpr uint32_t kLdPartPeriod = 4;
constexpr uint32_t kLdTarget = 0;  // u8
constexpr uint32_t kLdIdle = 2;    // u16
constexpr uint32_t kLdMbRead = 8;
constexpr uint32_t kLdMbWritten = 12;
constexpr uint32_t kLdReadSizes = 16;
constexpr uint32_t kLdWriteSizes = 40;
constexpr uint32_t kLdReadRandom = 64;
constexpr uint32_t kLdWriteRandom = 92;
static_assert(kLdWriteRandom + 4 * kRandomBuckets == kLdEntry);

constexpr size_t kLineSize = 1024;

// This text and kAccessRange are passed to put() as the format itself, so neither may contain a
// percent sign.
const char kSizeRange[] = ",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB\n";
// The text ends with the three empty columns of the next row, so the counts that follow continue
// that row.
const char kAccessRange[] =
    ",,,Range,No accesses,<=100,<=500,<=1K,<=5K,<=10K,<=50K,<=100K, <=500K, <=1M, >1Million\n,,,";

// The results, read only within their size: what lies beyond reads 0.
class Results {
public:
    Results(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    // The sum is 64-bit, so a 32-bit offset plus entry sizes cannot wrap round to a small value.
    // With size 100, a word at 96 is held (96 + 4 = 100) and one at 97 is not.
    bool holds(uint64_t offset, uint64_t length) const { return offset + length <= size_; }
    uint32_t u32(uint64_t offset) const { return holds(offset, 4) ? getLe32(data_ + offset) : 0; }
    uint32_t u16(uint64_t offset) const { return holds(offset, 2) ? getLe16(data_ + offset) : 0; }
    uint32_t u8(uint64_t offset) const { return holds(offset, 1) ? data_[offset] : 0; }
    // For the columns printed with %d: a word of 0xFFFFFFFF comes out as -1 here, but as
    // 4294967295 through u32().
    int32_t s32(uint64_t offset) const { return static_cast<int32_t>(u32(offset)); }
    uint32_t size() const { return size_; }

private:
    const uint8_t* data_;
    uint32_t size_;
};

// Each text is formatted into a line and written as it comes out; the first
// failed write is remembered.
class CsvText {
public:
    explicit CsvText(FileHandle* file) : file_(file) {}
    template <class... A>
    void put(const char* format, A... args) {
        char line[kLineSize];
        const size_t length = vxFormatF(line, sizeof line, format, args...);
        // A short write counts as failed. Nothing sets ok_ back to true, and later texts are still
        // attempted after a failure.
        if (FileIOLibStdC::getInstance()->write(line, 1, length, file_) != length) ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    FileHandle* file_;
    bool ok_ = true;
};

// The six words are spelled out, so a change of kSizeBuckets also needs this row and the headings
// in kSizeRange changed.
void putSixCounts(CsvText& out, const char* label, const Results& r, uint64_t at) {
    out.put("%s", label);
    out.put(",%u,%u,%u,%u,%u,%u\n", r.u32(at), r.u32(at + 4), r.u32(at + 8), r.u32(at + 12), r.u32(at + 16),
            r.u32(at + 20));
}

void putLdCacheEntry(CsvText& out, const Results& r, uint64_t at) {
    out.put(",Target LD,%u\n", r.u8(at + kLdCacheTarget));
    out.put(",,,Histogram,Size\n");
    out.put(kSizeRange);
    putSixCounts(out, ",,,Cache Read Count", r, at + kCacheReads);
    putSixCounts(out, ",,,Cache Write Count", r, at + kCacheWrites);
    putSixCounts(out, ",,,SSC Read Count", r, at + kSscReads);
    putSixCounts(out, ",,,SSC Write Count", r, at + kSscWrites);
}

void putAccessCounts(CsvText& out, const Results& r, uint64_t at) {
    // No line end is written here; the caller's next text begins with it. The blank before the
    // first comma fills the column under "Range", so the first count stands under "No accesses".
    for (uint32_t i = 0; i < kAccessBuckets; ++i) out.put(" ,%d", r.s32(at + 4 * i));
}

void putSscEntry(CsvText& out, const Results& r, uint64_t at) {
    out.put(",Target ID,%u\n", r.u8(at + kSscTarget));
    out.put(",Number of SSC windows currently allocated for LD,%d\n", r.s32(at + kSscWindows));
    out.put(",Number of new SSCD windows allocated for LD in this collection period,%d\n",
            r.s32(at + kSscNewWindows));
    out.put(",Number of cache lines in use,%u\n", r.u8(at + kSscLinesInUse));
    out.put(", Number of windows with numCacheLines in use,%d\n", r.s32(at + kSscWindowsWithLines));
    out.put(", Number of reads,%d\n", r.s32(at + kSscReadCount));
    out.put(", Number of writes,%d\n", r.s32(at + kSscWriteCount));
    out.put(",,,Histogram,Read Access\n");
    out.put(kAccessRange);
    putAccessCounts(out, r, at + kSscReadAccess);
    out.put("\n,,,Histogram,Write Access\n");
    out.put(kAccessRange);
    putAccessCounts(out, r, at + kSscWriteAccess);
    out.put("\n");
}

void putCacheSection(CsvText& out, const Results& r) {
    // Results shorter than 8 bytes end up here too, since the period then reads 0.
    if (r.u32(kCachePeriod) == 0) {
        out.put("CACHE METRICS,None to Report\n");
        return;
    }
    out.put("CACHE METRICS\n");
    out.put(",Collection Period (sec),%u\n", r.u32(kCachePeriod));
    out.put(",Avg Dirty Cache (pct cache size),%u\n", r.u32(kDirtyCache));
    out.put(",Avg Cache Used (pct cache size),%u\n", r.u32(kCacheUsed));
    out.put(",Read Ahead Cache (MB),%u\n", r.u32(kReadAheadCache));
    // The rows do not follow the layout: the words at 16, 24, 20 and 28 are printed in that order.
    out.put(",Unused Read Ahead Cache (MB),%u\n", r.u32(kUnusedReadAheadCache));
    out.put(",Read Ahead SSC (MB),%u\n", r.u32(kReadAheadSsc));
    out.put(",Unused Read Ahead SSC (MB),%u\n", r.u32(kUnusedReadAheadSsc));
    out.put(",Flush Block Time (ms),%u\n", r.u32(kFlushBlockTime));
    // The cache part ends where the virtual-drive part begins, when that
    // lies within the results.
    const uint32_t partOffset = r.u32(kPartOffset);
    // With 612 bytes of results, a part offset of 364 ends the cache part at 364. An offset of 20
    // (inside the cache header) or 612 (past the last byte) is ignored, and the cache part may run
    // to 612.
    const uint64_t cacheEnd = partOffset >= kCacheHeader && partOffset < r.size() ? partOffset : r.size();
    auto inCachePart = [cacheEnd](uint64_t at, uint32_t length) { return at + length <= cacheEnd; };
    const uint32_t ldEntries = r.u16(kLdCacheCount);
    for (uint32_t i = 0; i < ldEntries; ++i) {
        const uint64_t at = kCacheHeader + uint64_t{kLdCacheEntry} * i;
        // Offsets only grow, so once one entry does not fit, no later one can.
        if (!inCachePart(at, kLdCacheEntry)) break;
        putLdCacheEntry(out, r, at);
    }
    // The start comes from the count the header claims, not from the entries written. With 2 cache
    // entries it is 40 + 2 * 104 = 248. If the loop above stopped early, this start already lies
    // past cacheEnd and no SSC entry is written.
    const uint64_t sscStart = kCacheHeader + uint64_t{kLdCacheEntry} * ldEntries;
    const uint32_t sscEntries = r.u16(kSscCount);
    for (uint32_t i = 0; i < sscEntries; ++i) {
        const uint64_t at = sscStart + uint64_t{kSscEntry} * i;
        if (!inCachePart(at, kSscEntry)) break;
        putSscEntry(out, r, at);
    }
}

// Thirteen counts in one row, six by size and then seven by randomness, in the order of the
// headings putLdEntry writes above them.
void putCountsRow(CsvText& out, const char* label, const Results& r, uint64_t sizes, uint64_t random) {
    out.put(",,,%s,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u\n", label, r.u32(sizes), r.u32(sizes + 4),
            r.u32(sizes + 8), r.u32(sizes + 12), r.u32(sizes + 16), r.u32(sizes + 20), r.u32(random),
            r.u32(random + 4), r.u32(random + 8), r.u32(random + 12), r.u32(random + 16), r.u32(random + 20),
            r.u32(random + 24));
}

void putLdEntry(CsvText& out, const Results& r, uint64_t at) {
    out.put(",Target LD,%u\n", r.u8(at + kLdTarget));
    out.put(",,,Idle Time (sec),%u\n", r.u16(at + kLdIdle));
    out.put(",,,Read MB,%u\n", r.u32(at + kLdMbRead));
    out.put(",,,Write MB,%u\n", r.u32(at + kLdMbWritten));
    out.put(",,,Histogram,Size,,,,,,Randomness\n");
    out.put(
        ",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB,Sequential,<=64K,<=512K,<=16M,<=256MB,<="
        "1GB,>1GB\n");
    putCountsRow(out, "Read Count", r, at + kLdReadSizes, at + kLdReadRandom);
    putCountsRow(out, "Write Count", r, at + kLdWriteSizes, at + kLdWriteRandom);
}

void putLdSection(CsvText& out, const Results& r) {
    const uint64_t part = r.u32(kPartOffset);
    // Without this test the reads below would still give 0; it makes an absent part explicit.
    const bool present = r.size() > part;
    // The division drops a remainder, so the count is the same whether or not the length includes
    // the 8-byte part header: 240 and 248 both give 2.
    const uint32_t entries = present ? r.u32(part + kLdPartLength) / kLdEntry : 0;
    const uint32_t period = present ? r.u32(part + kLdPartPeriod) : 0;
    if (period == 0 || entries == 0) {
        out.put("LD OVERALL METRICS,None to Report\n");
        return;
    }
    out.put("LD OVERALL METRICS\n");
    out.put(",Collection Period (sec),%u\n", period);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = part + kLdPartHeader + uint64_t{kLdEntry} * i;
        // The claimed length may exceed what was read, so each entry is checked against the real
        // size; the first that does not fit ends the section.
        if (!r.holds(at, kLdEntry)) break;
        putLdEntry(out, r, at);
    }
}

}  // namespace

uint32_t writeResultsCsv(const uint8_t* results, uint32_t size, FileHandle* file) {
    // A null pointer is accepted with size 0: both sections then report nothing, because every
    // read gives 0.
    if (file == nullptr || (results == nullptr && size != 0)) return kFailed;
    const Results r(results, size);
    CsvText out(file);
    putCacheSection(out, r);
    putLdSection(out, r);
    out.put("\n\n\n");
    // A failure leaves whatever text was already written in the file; nothing is taken back.
    return out.ok() ? 0 : kFailed;
}

}  // namespace perfmoncsv
