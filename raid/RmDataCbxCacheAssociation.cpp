// The SSD-cache association list (the target-id list layout: size, count,
// one target id a byte from byte 11), read and changed one id at a time.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxListFormats.h"
#include "raid/RmDataCbx.h"

namespace {

// The write's target, and the one the list to change is read for: read for
// one drive, the list names only that drive's associations, and writing
// those back as the whole list would drop every other association.
constexpr uint8_t kEveryDrive = 0xFF;

struct Freed {
    uint8_t* p;
    ~Freed() { vxFree(p); }
};

}  // namespace

uint32_t RmDataCbx::getCacheAssociationList(uint8_t** out, uint8_t mailboxByte) {
    if (out == nullptr) return kFailed;
    uint8_t probe[cbxtargetids::kProbeLength] = {};
    const uint32_t status =
        sendDcmd(kDcmdLdGetCacheAssociations, mailboxByte, probe, cbxtargetids::kProbeLength);
    if (status != 0) return status;
    const uint32_t count = getLe32(probe + cbxtargetids::kCount);
    if (count > cbxtargetids::kMaxIds) return kFailed;
    if (count != 0)
        return readAllocated(kDcmdLdGetCacheAssociations, mailboxByte, cbxtargetids::lengthFor(count), out);
    auto* copy = static_cast<uint8_t*>(vxAlloc(cbxtargetids::kProbeLength));
    if (copy == nullptr) return kFailed;
    std::memcpy(copy, probe, cbxtargetids::kProbeLength);
    *out = copy;
    return 0;
}

uint32_t RmDataCbx::isCacheAssociated(uint8_t targetId, uint8_t* out) {
    if (out == nullptr) return kFailed;
    *out = 0;
    uint8_t* list = nullptr;
    const uint32_t status = getCacheAssociationList(&list, kEveryDrive);
    if (status != 0) return status;
    Freed held{list};
    const uint32_t count = getLe32(list + cbxtargetids::kCount);
    for (uint32_t i = 0; i < count; ++i)
        if (list[cbxtargetids::kIds + i] == targetId) *out = 1;
    return 0;
}

// The new list's length agrees with its own size and count fields: the
// 11-byte head and one byte per id, so removing the last association sends
// the head alone.
uint32_t RmDataCbx::setCacheAssociation(uint8_t targetId, int8_t add) {
    uint8_t* list = nullptr;
    const uint32_t status = getCacheAssociationList(&list, kEveryDrive);
    if (status != 0) return status;
    Freed held{list};
    const uint32_t n = getLe32(list + cbxtargetids::kCount);
    const uint8_t* ids = list + cbxtargetids::kIds;
    const uint8_t* found = std::find(ids, ids + n, targetId);
    const bool listed = found != ids + n;
    if (listed == (add == 1)) return 0;

    const uint32_t length = add == 1 ? cbxtargetids::kIds + n + 1 : cbxtargetids::kIds + n - 1;
    auto* fresh = static_cast<uint8_t*>(vxAlloc(length + 1));
    if (fresh == nullptr) return kFailed;
    Freed sent{fresh};
    std::memset(fresh, 0, length + 1);
    std::memcpy(fresh + 8, list + 8, cbxtargetids::kIds - 8);
    putLe32(fresh + cbxtargetids::kSize, getLe32(list + cbxtargetids::kSize) + (add == 1 ? 1 : -1));
    putLe32(fresh + cbxtargetids::kCount, add == 1 ? n + 1 : n - 1);
    uint8_t* next = fresh + cbxtargetids::kIds;
    for (const uint8_t* id = ids; id != ids + n; ++id)
        if (id != found) *next++ = *id;
    if (add == 1) *next = targetId;
    return sendDcmd(kDcmdLdSetCacheAssociation, kEveryDrive, fresh, length);
}
