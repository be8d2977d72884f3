// The controller's SAS PHYs (the PHY table and each PHY's error counters) and
// the requests passed through its SAS pass-through command. A request is a
// zeroed block of request fields that the firmware answers in place from
// byte 31. Nothing here reads past what was sent: counts the firmware gives
// are checked against the room of the block that holds them.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"

namespace {

// The PHY table.
constexpr uint32_t kPhyTableSize = 264;
constexpr uint32_t kPhyCount = 0;  // u32
constexpr uint32_t kPhyEntries = 8;
constexpr uint32_t kPhyEntrySize = 16;
constexpr uint32_t kMaxPhys = 16;
static_assert(kPhyEntries + kPhyEntrySize * kMaxPhys == kPhyTableSize);
constexpr uint32_t kPhyEntryDisabled = 11;  // 0xFF when the PHY is disabled
constexpr uint8_t kDisabled = 0xFF;

// A pass-through request.
namespace pt {
constexpr uint32_t kKind = 0;       // 1; 0 for a length query; 6 for the alternate form
constexpr uint32_t kExtended = 1;   // 1, but 0 in the base PHY error-counter request
constexpr uint32_t kFormat = 4;     // u16, 28 in the PHY and query requests
constexpr uint32_t kCode = 6;       // request code
constexpr uint32_t kDataSize = 21;  // data length of a page request
constexpr uint32_t kPage = 22;
constexpr uint32_t kFunction = 23;
constexpr uint32_t kTarget = 24;   // u32: PHY number or target id
constexpr uint32_t kHighPhy = 28;  // 1: the target counts from PHY 8
constexpr uint32_t kReply = 31;
constexpr uint32_t kReplyLength = kReply + 1;  // of a length query's reply
constexpr uint32_t kQuerySize = kReply + 4;

constexpr uint8_t kKindQuery = 0;
constexpr uint8_t kKindRequest = 1;
constexpr uint8_t kKindAlternate = 6;
constexpr uint16_t kFormatValue = 28;

// The PHY error-counter request.
constexpr uint8_t kPhyErrorCode = 19;
constexpr uint8_t kPhyErrorPage = 1;
constexpr uint8_t kPhyErrorFunction = 15;
constexpr uint32_t kCounterCount = 7;
constexpr uint32_t kPhyErrorSize = kReply + 4 * kCounterCount;
constexpr uint32_t kHighPhyBase = 8;

// Page 8: a 48-byte head whose byte 24 counts its records; every record after
// the first adds 20 bytes. Its length travels in one byte.
constexpr int32_t kRecordPage = 8;
constexpr uint32_t kPageHead = 48;
constexpr uint32_t kPageRecordCount = 24;  // of the page
constexpr uint32_t kPageRecordSize = 20;
constexpr uint32_t kMaxPageSize = 255;
constexpr int32_t kPageWrite = 9;
static_assert(kReply + kPageRecordCount == 55);
}  // namespace pt

// A zeroed request block, freed when it goes.
class PtBuffer {
public:
    explicit PtBuffer(uint32_t size) : size_(size), data_(static_cast<uint8_t*>(vxAlloc(size))) {
        if (data_ != nullptr) std::memset(data_, 0, size_);
    }
    ~PtBuffer() { vxFree(data_); }
    PtBuffer(const PtBuffer&) = delete;
    PtBuffer& operator=(const PtBuffer&) = delete;
    uint8_t* get() const { return data_; }
    uint32_t size() const { return size_; }

private:
    uint32_t size_;
    uint8_t* data_;
};

struct PtFields {
    uint8_t kind = pt::kKindRequest;
    uint8_t extended = 1;
    uint16_t format = 0;
    uint8_t code = 0;
    uint8_t dataSize = 0;
    uint8_t page = 0;
    uint8_t function = 0;
    uint32_t target = 0;
    uint8_t highPhy = 0;
};

void putFields(uint8_t* block, const PtFields& f) {
    block[pt::kKind] = f.kind;
    block[pt::kExtended] = f.extended;
    putLe16(block + pt::kFormat, f.format);
    block[pt::kCode] = f.code;
    block[pt::kDataSize] = f.dataSize;
    block[pt::kPage] = f.page;
    block[pt::kFunction] = f.function;
    putLe32(block + pt::kTarget, f.target);
    block[pt::kHighPhy] = f.highPhy;
}

// A new zeroed buffer holding `length` bytes of `from`; null when memory runs out.
void* copyOut(const uint8_t* from, uint32_t length, uint32_t size) {
    auto* out = static_cast<uint8_t*>(vxAlloc(size));
    if (out == nullptr) return nullptr;
    std::memset(out, 0, size);
    std::memcpy(out, from, std::min(length, size));
    return out;
}

uint32_t phyCountIn(const uint8_t* table) { return std::min(getLe32(table + kPhyCount), kMaxPhys); }

const uint8_t* phyEntry(const uint8_t* table, uint32_t phy) {
    return table + kPhyEntries + kPhyEntrySize * phy;
}

}  // namespace

// ---- PHYs ----

uint32_t AdapterDataCbx::getPhyCount(uint32_t* count) { return getU32(Block::PhyTable, kPhyCount, count); }

uint32_t AdapterDataCbx::getPhyDisabled(int32_t phy, uint8_t* disabled) {
    if (disabled == nullptr) return kFailed;
    const uint32_t status = load(Block::PhyTable);
    if (status != 0) return status;
    const uint8_t* table = held(Block::PhyTable);
    if (phy < 0 || static_cast<uint32_t>(phy) >= phyCountIn(table)) return kFailed;
    *disabled = phyEntry(table, static_cast<uint32_t>(phy))[kPhyEntryDisabled] == kDisabled ? 1 : 0;
    return 0;
}

uint32_t AdapterDataCbx::getPhyEntryRef(uint8_t* out, uint8_t phy) {
    if (out == nullptr) return kFailed;
    const uint32_t status = load(Block::PhyTable);
    if (status != 0) return status;
    const uint8_t* table = held(Block::PhyTable);
    if (phy >= phyCountIn(table)) return kFailed;
    *out = phyEntry(table, phy)[0];
    return 0;
}

uint32_t AdapterDataCbx::phyErrorCounters(uint32_t phy, uint32_t* counters, bool extended) {
    if (counters == nullptr) return kFailed;
    uint32_t count = 0;
    const uint32_t status = getPhyCount(&count);
    if (status != 0) return status;
    if (phy >= count) return kFailed;

    PtBuffer request(pt::kPhyErrorSize);
    if (request.get() == nullptr) return kFailed;
    PtFields f;
    f.extended = extended ? 1 : 0;
    f.format = pt::kFormatValue;
    f.code = pt::kPhyErrorCode;
    f.page = pt::kPhyErrorPage;
    f.function = pt::kPhyErrorFunction;
    f.target = phy;
    // The base form numbers the PHYs from 8 on as a second group.
    if (!extended && phy >= pt::kHighPhyBase) {
        f.target = phy - pt::kHighPhyBase;
        f.highPhy = 1;
    }
    putFields(request.get(), f);
    const uint32_t sent = sendDcmd(kDcmdSasPassThrough, 0, 0, 0, request.get(), request.size());
    if (sent != 0) return sent;
    for (uint32_t i = 0; i < pt::kCounterCount; ++i)
        counters[i] = getLe32(request.get() + pt::kReply + 4 * i);
    return 0;
}

uint32_t AdapterDataCbx::getPhyErrorCounters(uint32_t phy, uint32_t* counters) {
    return phyErrorCounters(phy, counters, false);
}

uint32_t AdapterDataCbx::getPhyErrorCountersExt(uint32_t phy, uint32_t* counters) {
    return phyErrorCounters(phy, counters, true);
}

// ---- Pass-through requests ----

uint32_t AdapterDataCbx::passThroughQuery(uint32_t function, uint32_t code, uint32_t page, uint32_t target,
                                          int8_t alternate, void** inout, uint64_t size) {
    if (inout == nullptr || *inout == nullptr || size == 0) return kFailed;
    PtFields f;
    f.format = pt::kFormatValue;
    f.code = static_cast<uint8_t>(code);
    f.page = static_cast<uint8_t>(page);
    f.function = static_cast<uint8_t>(function);
    f.target = target;

    // First the length of the answer.
    PtBuffer query(pt::kQuerySize);
    if (query.get() == nullptr) return kFailed;
    f.kind = pt::kKindQuery;
    putFields(query.get(), f);
    uint32_t status = sendDcmd(kDcmdSasPassThrough, 0, 0, 0, query.get(), query.size());
    if (status != 0) return status;
    const uint32_t answerLength = query.get()[pt::kReplyLength];

    PtBuffer request(pt::kReply + answerLength);
    if (request.get() == nullptr) return kFailed;
    f.kind = alternate != 0 ? pt::kKindAlternate : pt::kKindRequest;
    putFields(request.get(), f);
    status = sendDcmd(kDcmdSasPassThrough, 0, 0, 0, request.get(), request.size());
    if (status != 0) return status;
    // The whole answer, not only its first word: the rest of the new buffer
    // would otherwise hand out nothing the firmware said.
    void* answer = copyOut(request.get() + pt::kReply, answerLength, request.size());
    if (answer == nullptr) return kFailed;
    *inout = answer;
    return 0;
}

uint32_t AdapterDataCbx::passThroughReadPage(uint8_t function, uint64_t, int32_t page, uint32_t target,
                                             uint8_t alternate, void** out, int32_t* outLength) {
    if (out == nullptr || outLength == nullptr) return kFailed;
    PtFields f;
    f.kind = alternate != 0 ? pt::kKindAlternate : pt::kKindRequest;
    f.page = static_cast<uint8_t>(page);
    f.function = function;
    f.target = target;
    if (page != pt::kRecordPage) {
        PtBuffer request(pt::kReply);
        if (request.get() == nullptr) return kFailed;
        putFields(request.get(), f);
        return sendDcmd(kDcmdSasPassThrough, 0, 0, 0, request.get(), request.size());
    }

    // The head first; it tells how many records the whole page holds.
    uint32_t pageSize = pt::kPageHead;
    uint8_t records = 0;
    for (int step = 0; step < 2; ++step) {
        PtBuffer request(pt::kReply + pageSize);
        if (request.get() == nullptr) return kFailed;
        f.dataSize = static_cast<uint8_t>(pageSize);
        putFields(request.get(), f);
        const uint32_t status = sendDcmd(kDcmdSasPassThrough, 0, 0, 0, request.get(), request.size());
        if (status != 0) return status;
        if (step == 0) records = request.get()[pt::kReply + pt::kPageRecordCount];
        if (step == 1 || records < 2) {
            void* copy = copyOut(request.get() + pt::kReply, pageSize, pageSize);
            if (copy == nullptr) return kFailed;
            *out = copy;
            *outLength = static_cast<int32_t>(pageSize);
            return 0;
        }
        pageSize = pt::kPageHead + pt::kPageRecordSize * (records - 1u);
        // The request carries the length in one byte: a longer page cannot be asked for.
        if (pageSize > pt::kMaxPageSize) return kFailed;
    }
    return kFailed;
}

uint32_t AdapterDataCbx::passThroughWritePage(int32_t function, uint32_t code, int32_t page, uint32_t target,
                                              uint8_t alternate, void** data, uint32_t* length) {
    if (data == nullptr || length == nullptr) return kFailed;
    const bool write = function == pt::kPageWrite && page == pt::kRecordPage;
    if (write && (*length > pt::kMaxPageSize || (*length != 0 && *data == nullptr))) return kFailed;
    const uint32_t carried = write ? *length : 0;
    PtBuffer request(pt::kReply + carried);
    if (request.get() == nullptr) return kFailed;
    PtFields f;
    f.kind = alternate != 0 ? pt::kKindAlternate : pt::kKindRequest;
    f.code = static_cast<uint8_t>(code);
    f.dataSize = static_cast<uint8_t>(carried);
    f.page = static_cast<uint8_t>(page);
    f.function = static_cast<uint8_t>(function);
    f.target = target;
    putFields(request.get(), f);
    if (carried != 0) std::memcpy(request.get() + pt::kReply, *data, carried);
    return sendDcmd(kDcmdSasPassThrough, 0, 0, 0, request.get(), request.size());
}
