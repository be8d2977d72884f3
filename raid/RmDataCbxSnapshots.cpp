// The raw snapshot commands: the virtual-drive commands fill and read their
// buffers; this layer only sizes the two-pass reads.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/RmDataCbx.h"

namespace {

// Snapshot mapping: a head whose two counts give the items after it.
constexpr uint32_t kMappingHead = 288;
constexpr uint32_t kMappingCountA = 32;  // u8, items of kMappingItemA bytes
constexpr uint32_t kMappingCountB = 33;  // u8, items of kMappingItemB bytes
constexpr uint32_t kMappingItemA = 88;
constexpr uint32_t kMappingItemB = 144;
static_assert(kMappingCountB < kMappingHead);

// Repository information: records of one size; the first tells how many
// follow it.
constexpr uint32_t kRepositoryRecord = 152;
constexpr uint32_t kRepositoryMore = 4;  // u32
static_assert(kRepositoryMore + 4 <= kRepositoryRecord);
// A view has a target id of its own (a byte): more records than that are
// no answer to size a buffer by.
constexpr uint32_t kMostRepositoryRecords = 255;

}  // namespace

uint32_t RmDataCbx::readAllocated(uint32_t opcode, uint32_t mbox0, uint64_t length, uint8_t** out) {
    if (length > UINT32_MAX) return kFailed;
    auto* buffer = static_cast<uint8_t*>(vxAlloc(static_cast<size_t>(length)));
    if (buffer == nullptr) return kFailed;
    std::memset(buffer, 0, static_cast<size_t>(length));
    const uint32_t status = sendDcmd(opcode, mbox0, buffer, static_cast<uint32_t>(length));
    if (status != 0) {
        vxFree(buffer);
        return status;
    }
    *out = buffer;
    return 0;
}

uint32_t RmDataCbx::takeSnapshot(uint32_t mailboxWord, void* buffer, uint32_t length) {
    return sendDcmd(kDcmdLdTakeSnapshot, mailboxWord, buffer, length);
}

uint32_t RmDataCbx::getSnapshotMapping(uint8_t targetId, uint8_t** out) {
    if (out == nullptr) return kFailed;
    uint8_t head[kMappingHead] = {};
    const uint32_t status = sendDcmd(kDcmdLdGetSnapshotMapping, targetId, head, kMappingHead);
    if (status != 0) return status;
    const uint64_t length = uint64_t{kMappingHead} + uint64_t{kMappingItemA} * head[kMappingCountA] +
                            uint64_t{kMappingItemB} * head[kMappingCountB];
    const uint32_t read = readAllocated(kDcmdLdGetSnapshotMapping, targetId, length, out);
    // The callers walk the items by the counts of the second reply: never
    // more than the buffer was made for.
    if (read == 0) {
        (*out)[kMappingCountA] = std::min((*out)[kMappingCountA], head[kMappingCountA]);
        (*out)[kMappingCountB] = std::min((*out)[kMappingCountB], head[kMappingCountB]);
    }
    return read;
}

uint32_t RmDataCbx::setSnapshotInfo(uint8_t targetId, void* buffer) {
    return sendDcmd(kDcmdLdGetViewInfo, targetId, buffer, 0);
}

uint32_t RmDataCbx::getSnapshotRepositoryInfo(uint8_t** out) {
    if (out == nullptr) return kFailed;
    uint8_t first[kRepositoryRecord] = {};
    const uint32_t status = sendDcmd(kDcmdLdGetRepositoryInfo, 0, first, kRepositoryRecord);
    if (status != 0) return status;
    const uint32_t count = getLe32(first + kRepositoryMore);
    if (count >= kMostRepositoryRecords) return kFailed;
    const uint64_t length = (uint64_t{count} + 1) * kRepositoryRecord;
    const uint32_t read = readAllocated(kDcmdLdGetRepositoryInfo, 0, length, out);
    if (read == 0) putLe32(*out + kRepositoryMore, std::min(getLe32(*out + kRepositoryMore), count));
    return read;
}
