// The snapshot commands of a virtual drive and the reads of its snapshot
// repository: the drives mapped to it and its views.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxListFormats.h"
#include "raid/VdDataCbx.h"

namespace {

// Where ldMailbox fills this buffer, just the first of its three 32-bit words is read back with
// getLe32; the two repository reads pass the whole buffer to sendDcmd.
constexpr uint32_t kMailboxSize = 12;
constexpr uint32_t kMbTarget = 0;
constexpr uint32_t kEveryRepositoryPart = 255;  // mailbox word 1 of the repository clean-up
constexpr uint32_t kTakeWord = 1;               // mailbox word 0 of a snapshot request

// Snapshot-enable request.
constexpr uint32_t kEnableSize = 16;
constexpr uint32_t kEnableFirst = 0;  // u64
constexpr uint32_t kEnableSecond = 8;
constexpr uint32_t kEnableThird = 9;

// Snapshot request.
constexpr uint32_t kSnapshotSize = 72;
constexpr uint32_t kSnapshotRef = 0;  // u32, the LD reference
constexpr uint32_t kSnapshotName = 12;
// The extra byte keeps a zero after the longest name, because the request is cleared before the
// name is copied in.
static_assert(kSnapshotName + VdData::kMaxSnapshotName + 1 <= kSnapshotSize);

// View request.
constexpr uint32_t kViewRef = 0;      // u32
constexpr uint32_t kViewFifth = 4;    // u64
constexpr uint32_t kViewData = 12;    // 16 bytes
constexpr uint32_t kViewFourth = 32;  // i64
constexpr uint32_t kViewName = 40;    // 16 bytes, no terminator needed
constexpr uint32_t kViewThird = 64;
static_assert(kViewData + VdData::kViewDataSize <= kViewFourth);
static_assert(kViewName + VdData::kMaxSnapshotName <= kViewThird);
static_assert(kViewThird < VdData::kViewRequestSize);

// Requests that carry one u64.
constexpr uint32_t kU64Size = 8;

// View information: its count at byte 8, 40 bytes with one view and 24 more
// for each further one.
constexpr uint32_t kViewInfoProbe = 40;
constexpr uint32_t kViewInfoCount = 8;
constexpr uint32_t kViewRecordSize = 24;

// A name the firmware's fields hold: at most kMaxSnapshotName characters.
bool fitsName(const char* name) { return name != nullptr && std::strlen(name) <= VdData::kMaxSnapshotName; }

}  // namespace

// Asks for the current state first, so that a drive whose snapshots are already off returns 0 and
// gets no command.
uint32_t VdDataCbx::disableSnapshot() {
    uint8_t enabled = 0;
    const uint32_t status = snapshotsEnabled(&enabled);
    if (status != 0) return status;
    if (enabled == 0) return 0;
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdDisableSnapshot, getLe32(mbox), 0, nullptr, 0);
}

// Sends the same command without the state check, and with the caller's word where disableSnapshot
// puts the drive's own reference.
uint32_t VdDataCbx::disableSnapshotB(uint32_t word) {
    return sendWords(kDcmdLdDisableSnapshot, word, 0, nullptr, 0);
}

uint32_t VdDataCbx::enableSnapshot(uint64_t first, uint8_t second, uint8_t third) {
    uint8_t request[kEnableSize] = {};
    putLe64(request + kEnableFirst, first);
    request[kEnableSecond] = second;
    // Exactly 1 is passed on as 1; another value, such as 2, is sent as 0.
    request[kEnableThird] = third == 1 ? 1 : 0;
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdEnableSnapshot, getLe32(mbox), 0, request, kEnableSize);
}

// The name is checked first, so that a refused one sends nothing at all.
uint32_t VdDataCbx::takeSnapshot(const char* name) {
    if (!fitsName(name)) return kFailed;
    uint8_t enabled = 0;
    const uint32_t status = snapshotsEnabled(&enabled);
    if (status != 0) return status;
    // Snapshots that are off count as a failure here, whereas disableSnapshot takes the same
    // answer as success.
    if (enabled == 0) return kFailed;
    uint8_t request[kSnapshotSize] = {};
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    // Word 0 of this command is taken by kTakeWord, so the drive's reference travels in the
    // request body.
    putLe32(request + kSnapshotRef, getLe32(mbox));
    std::memcpy(request + kSnapshotName, name, std::strlen(name));
    return sendWords(kDcmdLdTakeSnapshot, kTakeWord, 0, request, kSnapshotSize);
}

uint32_t VdDataCbx::createViewB(const char* name, const uint8_t data[kViewDataSize], uint8_t third,
                                int32_t fourth, uint64_t fifth) {
    if (!fitsName(name) || data == nullptr) return kFailed;
    uint8_t request[kViewRequestSize] = {};
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    putLe32(request + kViewRef, getLe32(mbox));
    putLe64(request + kViewFifth, fifth);
    std::memcpy(request + kViewData, data, kViewDataSize);
    // Widened through int64_t to keep the sign: -1 becomes eight 0xFF bytes, where a step through
    // uint32_t would leave the upper four zero.
    putLe64(request + kViewFourth, static_cast<uint64_t>(static_cast<int64_t>(fourth)));
    std::memcpy(request + kViewName, name, std::strlen(name));
    request[kViewThird] = third;
    return createView(request);
}

// Sends a ready-made request. Bytes 0 to 3 are neither filled in nor compared with this drive, so
// a direct caller must set the reference there, as createViewB does.
uint32_t VdDataCbx::createView(const uint8_t request[kViewRequestSize]) {
    if (request == nullptr) return kFailed;
    // The command works on a copy, which leaves the caller's const bytes untouched whatever
    // happens to the buffer.
    uint8_t copy[kViewRequestSize];
    std::memcpy(copy, request, kViewRequestSize);
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdCreateView, getLe32(mbox), 0, copy, kViewRequestSize);
}

uint32_t VdDataCbx::deleteSnapshot(uint8_t value, uint64_t data) {
    uint8_t request[kU64Size];
    putLe64(request, data);
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdDeleteSnapshot, getLe32(mbox), value, request, kU64Size);
}

uint32_t VdDataCbx::deleteView(uint64_t data) {
    uint8_t request[kU64Size];
    putLe64(request, data);
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdDeleteView, getLe32(mbox), 0, request, kU64Size);
}

uint32_t VdDataCbx::snapshotOp07(uint64_t data) {
    uint8_t request[kU64Size];
    putLe64(request, data);
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdSnapshotOp0700, getLe32(mbox), 0, request, kU64Size);
}

uint32_t VdDataCbx::snapshotOp0D() {
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendWords(kDcmdLdCleanRepository, getLe32(mbox), kEveryRepositoryPart, nullptr, 0);
}

// ---- The repository ----

// Only a repository (information bit 303) is asked; the ids go out only
// when the whole list was read.
uint32_t VdDataCbx::getSnapshotInfo(uint32_t* targetIds, uint32_t* count) {
    if (targetIds == nullptr || count == nullptr) return kFailed;
    uint8_t repository = 0;
    uint32_t status = infoFlag303(&repository);
    if (status != 0) return status;
    // A drive that is no repository returns 0 with both outputs unwritten, as does an empty list
    // below; a caller must set count beforehand to tell these from a filled list.
    if (repository == 0) return 0;
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    uint8_t probe[cbxtargetids::kProbeLength] = {};
    status = sendDcmd(kDcmdLdGetRepositoryMapping, mbox, probe, sizeof probe);
    if (status != 0) return status;
    const uint32_t n = getLe32(probe + cbxtargetids::kCount);
    if (n == 0) return 0;
    // Checked before any id is copied: targetIds must have room for kMaxSnapshotTargets entries,
    // and a larger count is refused rather than cut short.
    if (n > kMaxSnapshotTargets) return kFailed;
    const auto length = static_cast<uint32_t>(cbxtargetids::lengthFor(n));
    auto* list = static_cast<uint8_t*>(vxAlloc(length));
    if (list == nullptr) return kFailed;
    std::memset(list, 0xAA, length);
    status = sendDcmd(kDcmdLdGetRepositoryMapping, mbox, list, length);
    if (status == 0) {
        // Each id is one byte in the list and is widened to 32 bits. The probe's n bounds the loop
        // because the buffer was sized for it.
        for (uint32_t i = 0; i < n; ++i) targetIds[i] = list[cbxtargetids::kIds + i];
        *count = n;
    }
    vxFree(list);
    return status;
}

uint32_t VdDataCbx::getSnapshotInfoB(uint8_t** out) {
    return readTargetList(kDcmdLdGetRepositoryMapping, false, out);
}

// Reads twice: a fixed probe for the count, then a buffer sized from it. When there is at least
// one view and both reads succeed, the caller gets that buffer and must release it with vxFree.
uint32_t VdDataCbx::getViewInfo(uint8_t** out) {
    if (out == nullptr) return kFailed;
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    uint8_t probe[kViewInfoProbe] = {};
    uint32_t status = sendDcmd(kDcmdLdGetRepositorySpace, mbox, probe, sizeof probe);
    if (status != 0) return status;
    const uint32_t n = probe[kViewInfoCount];
    // With no views 0 is returned and out is not written, so the caller should set it to null
    // first.
    if (n == 0) return 0;
    // Three views need 40 + 24 * 2 = 88 bytes. A count of 0 must not get here, as n - 1 would
    // wrap; the largest one-byte count, 255, gives 6136.
    const uint32_t length = kViewInfoProbe + kViewRecordSize * (n - 1);
    auto* info = static_cast<uint8_t*>(vxAlloc(length));
    if (info == nullptr) return kFailed;
    std::memset(info, 0, length);
    status = sendDcmd(kDcmdLdGetRepositorySpace, mbox, info, length);
    if (status != 0) {
        vxFree(info);
        return status;
    }
    // No more records than the buffer was made for.
    info[kViewInfoCount] = static_cast<uint8_t>(std::min<uint32_t>(info[kViewInfoCount], n));
    *out = info;
    return 0;
}
