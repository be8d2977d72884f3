// The controller's SSD-cache association records: read in two passes (a
// record to learn the count, then all of them) and written whole.
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kRecord = AdapterData::kCacheAssociationRecordSize;
constexpr uint32_t kCount = 4;        // u32 in the first record
constexpr uint32_t kLengthWord = 0;   // u32, the caller's length in bytes
constexpr uint8_t kEveryDrive = 255;  // the write's target
static_assert(kRecord == cbxtargetids::kProbeLength && kCount == cbxtargetids::kCount);
// The firmware lists one entry per target id.
constexpr uint32_t kMaxRecords = cbxtargetids::kMaxIds;

}  // namespace

uint32_t AdapterDataCbx::getCacheAssociationList(uint32_t** out, uint8_t targetId) {
    if (out == nullptr) return kFailed;
    uint8_t probe[kRecord] = {};
    uint32_t status = sendDcmd(kDcmdLdGetCacheAssociations, targetId, 0, 0, probe, kRecord);
    if (status != 0) return status;
    const uint32_t count = getLe32(probe + kCount);
    if (count > kMaxRecords) return kFailed;
    const uint32_t length = count == 0 ? kRecord : kRecord * count;
    auto* records = static_cast<uint32_t*>(vxAlloc(length));
    if (records == nullptr) return kFailed;
    std::memset(records, 0, length);
    if (count == 0) {
        std::memcpy(records, probe, kRecord);
    } else {
        status = sendDcmd(kDcmdLdGetCacheAssociations, targetId, 0, 0, records, length);
        if (status != 0) {
            vxFree(records);
            return status;
        }
    }
    *out = records;
    return 0;
}

// The length comes from the caller's own list (its size word): it is sent
// only when it holds the list's head and every id its count names, and no
// more than the firmware's largest list, so that the command never reads
// past the caller's block on a length it did not mean. The firmware's list
// is a head of 11 bytes and one byte per id, so an empty list is 11 bytes
// long and a list of n ids 11 + n: not whole 12-byte records.
uint32_t AdapterDataCbx::setCacheAssociationList(uint32_t* records) {
    if (records == nullptr) return kFailed;
    const auto* bytes = reinterpret_cast<const uint8_t*>(records);
    const uint32_t length = getLe32(bytes + kLengthWord);
    const uint32_t count = getLe32(bytes + kCount);
    if (length < cbxtargetids::kIds || length > cbxtargetids::kIds + kMaxRecords) return kFailed;
    if (count > length - cbxtargetids::kIds) return kFailed;
    return sendDcmd(kDcmdLdSetCacheAssociation, kEveryDrive, 0, 0, records, length) & 0xFFu;
}
