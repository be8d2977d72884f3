// The controller's SAS PHYs and its SAS pass-through command. The PHY table
// lists each PHY (at most 16), marks the disabled ones and names the device
// attached to each: connector k is the wide port of PHYs 4k to 4k+3, so an
// enclosure reached through it shows its expander on those four PHYs; a
// drive outside any enclosure sits on the PHY of its slot number. The rate
// the table gives is the PHY's link speed setting. The pass-through
// answers in the request block from byte 31: a PHY's seven error counters
// (request code 19, page 1, function 15), and page 8 of a target, which the
// firmware keeps as the host wrote it (what it means is the target's
// business: the bytes are kept, within bounds). A request whose kind byte is
// 0 asks only for the length of the answer, in reply byte 32.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {
namespace {

// The PHY table.
constexpr uint32_t kTableSize = 264;
constexpr uint32_t kCount = 0;  // u32
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kRoom = 16;
static_assert(kEntries + kEntrySize * kRoom == kTableSize);
constexpr uint32_t kEntrySasAddress = 0;  // u64, of the attached device
constexpr uint32_t kEntryPhy = 8;         // the attached device's PHY
constexpr uint32_t kEntryDisabled = 11;
constexpr uint32_t kEntryAttached = 12;  // u32
constexpr uint8_t kDisabled = 0xFF;
// The attached-device word: device type in bits 0-2, protocols above, the
// link rate in bits 18-23.
constexpr uint32_t kEndDevice = 1;
constexpr uint32_t kEdgeExpander = 2;
constexpr uint32_t kSataDevice = 1u << 3;
constexpr uint32_t kSmpTarget = 1u << 7;
constexpr uint32_t kSspTarget = 1u << 9;
constexpr uint32_t kLinkRateShift = 18;
constexpr uint32_t kPhysPerConnector = 4;

// The pass-through request.
constexpr uint32_t kKind = 0;
constexpr uint32_t kExtended = 1;
constexpr uint32_t kCode = 6;
constexpr uint32_t kDataSize = 21;
constexpr uint32_t kPage = 22;
constexpr uint32_t kFunction = 23;
constexpr uint32_t kTarget = 24;  // u32
constexpr uint32_t kHighPhy = 28;
constexpr uint32_t kReply = 31;
constexpr uint32_t kAnswerLength = 32;  // of a length query's reply
constexpr uint8_t kKindQuery = 0;
constexpr uint8_t kKindRequest = 1;
constexpr uint8_t kKindAlternate = 6;

constexpr uint8_t kPhyErrorCode = 19;
constexpr uint8_t kPhyErrorPage = 1;
constexpr uint8_t kPhyErrorFunction = 15;
constexpr uint32_t kCounters = 7;
constexpr uint32_t kHighPhyBase = 8;

constexpr uint8_t kRecordPage = 8;
constexpr uint8_t kPageRead = 8;
constexpr uint8_t kPageWrite = 9;
// Page 8: a 48-byte head counting its records at byte 24, 20 bytes for every
// record after the first; its length travels in one byte.
constexpr uint32_t kPageHead = 48;
constexpr uint32_t kPageRecords = 24;
constexpr uint32_t kPageRecordSize = 20;
constexpr uint32_t kMaxPageSize = 248;
static_assert(kMaxPageSize <= 255 && (kMaxPageSize - kPageHead) % kPageRecordSize == 0);
// Pages kept at most, one per target.
constexpr size_t kMaxPages = 8;

struct Attached {
    uint64_t sasAddress = 0;
    uint8_t phy = 0;
    uint32_t info = 0;
};

// What each PHY of the table sees at its other end.
std::vector<Attached> attachedDevices(const ControllerModel& c, uint32_t count) {
    std::vector<Attached> phys(count);
    for (const DriveModel& d : c.drives) {
        if (d.enclosure != FwDevices::kNoEnclosure || !FwDevices::present(d) || d.slot >= count) continue;
        const bool sata = d.interface == static_cast<uint8_t>(DriveInterface::Sata);
        phys[d.slot] = {d.sasAddress, 0, kEndDevice | (sata ? kSataDevice : kSspTarget)};
    }
    for (const EnclosureModel& e : c.enclosures) {
        const uint32_t first = FwDevices::connectorOf(e) * kPhysPerConnector;
        for (uint32_t j = 0; j < kPhysPerConnector && first + j < count; ++j)
            phys[first + j] = {ptid::enclosureLogicalId(c, e), static_cast<uint8_t>(j),
                               kEdgeExpander | kSmpTarget};
    }
    for (uint32_t phy = 0; phy < count; ++phy) {
        if (phys[phy].info == 0) continue;
        const uint32_t rate = phy < c.phyLinkSpeeds.size() ? c.phyLinkSpeeds[phy] : 0;
        phys[phy].info |= rate << kLinkRateShift;
    }
    return phys;
}

uint8_t readPhyTable(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> table(kTableSize);
    const uint32_t count = std::min<uint32_t>(c.phyCount, kRoom);
    putLe32(table.data() + kCount, count);
    const std::vector<Attached> attached = attachedDevices(c, count);
    for (uint32_t phy = 0; phy < count; ++phy) {
        uint8_t* e = table.data() + kEntries + kEntrySize * phy;
        if (std::find(c.phyDisabled.begin(), c.phyDisabled.end(), phy) != c.phyDisabled.end()) {
            e[kEntryDisabled] = kDisabled;
            continue;
        }
        putLe64(e + kEntrySasAddress, attached[phy].sasAddress);
        e[kEntryPhy] = attached[phy].phy;
        putLe32(e + kEntryAttached, attached[phy].info);
    }
    return answerWith(r, table);
}

// The pages as the model keeps them: target, length, bytes, record after
// record. A record that runs past the list or past a page's size ends it.
struct StoredPage {
    uint32_t target;
    size_t at;  // index of the length word
    uint32_t length;
};

std::vector<StoredPage> storedPages(const std::vector<uint32_t>& list) {
    std::vector<StoredPage> pages;
    size_t i = 0;
    while (i + 2 <= list.size()) {
        const uint32_t length = list[i + 1];
        if (length > kMaxPageSize || list.size() - (i + 2) < length) break;
        pages.push_back({list[i], i + 1, length});
        i += 2 + length;
    }
    return pages;
}

// The page of `target`: what the host wrote, else an empty head of one record.
std::vector<uint8_t> pageOf(const ControllerModel& c, uint32_t target) {
    for (const StoredPage& p : storedPages(c.sasPages)) {
        if (p.target != target) continue;
        std::vector<uint8_t> page(p.length);
        for (uint32_t b = 0; b < p.length; ++b) page[b] = static_cast<uint8_t>(c.sasPages[p.at + 1 + b]);
        return page;
    }
    std::vector<uint8_t> page(kPageHead);
    page[kPageRecords] = 1;
    return page;
}

uint8_t writePage(ControllerModel& c, uint32_t target, const uint8_t* data, uint32_t length) {
    // A whole page: its head, and as many records as it counts.
    if (length < kPageHead || length > kMaxPageSize || (length - kPageHead) % kPageRecordSize != 0)
        return kFwInvalidArgs;
    const uint32_t records = 1 + (length - kPageHead) / kPageRecordSize;
    if (data[kPageRecords] != records && !(records == 1 && data[kPageRecords] == 0)) return kFwInvalidArgs;
    std::vector<uint32_t> kept;
    const std::vector<StoredPage> pages = storedPages(c.sasPages);
    size_t others = 0;
    for (const StoredPage& p : pages) {
        if (p.target == target) continue;
        kept.insert(kept.end(), c.sasPages.begin() + static_cast<std::ptrdiff_t>(p.at - 1),
                    c.sasPages.begin() + static_cast<std::ptrdiff_t>(p.at + 1 + p.length));
        ++others;
    }
    if (others >= kMaxPages) return kFwInvalidArgs;
    kept.push_back(target);
    kept.push_back(length);
    kept.insert(kept.end(), data, data + length);
    c.sasPages = std::move(kept);
    return kFwOk;
}

// The answer, after the request fields, as far as the block holds it.
uint8_t reply(FwRequest& r, const std::vector<uint8_t>& answer, bool query) {
    uint8_t* out = r.data + kReply;
    const uint32_t room = r.length - kReply;
    std::memset(out, 0, room);
    if (query) {
        // The page code, then the answer's length.
        if (room > 0) out[0] = r.data[kPage];
        if (r.length > kAnswerLength) r.data[kAnswerLength] = static_cast<uint8_t>(answer.size());
        return kFwOk;
    }
    std::memcpy(out, answer.data(), std::min<size_t>(room, answer.size()));
    return kFwOk;
}

uint8_t passThrough(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (r.length < kReply) return kFwInvalidArgs;
    const uint8_t* q = r.data;
    const uint8_t kind = q[kKind];
    if (kind != kKindQuery && kind != kKindRequest && kind != kKindAlternate) return kFwInvalidArgs;
    const bool query = kind == kKindQuery;
    const uint32_t target = getLe32(q + kTarget);

    if (q[kCode] == kPhyErrorCode && q[kPage] == kPhyErrorPage && q[kFunction] == kPhyErrorFunction) {
        // The base form counts PHYs from 8 on as a second group of eight.
        const uint64_t phy = q[kExtended] != 0 ? target : target + (q[kHighPhy] != 0 ? kHighPhyBase : 0);
        if (phy >= c.phyCount) return kFwInvalidArgs;
        std::vector<uint8_t> counters(4 * kCounters);
        for (uint32_t i = 0; i < kCounters; ++i) {
            const size_t at = static_cast<size_t>(phy) * kCounters + i;
            putLe32(counters.data() + 4 * i, at < c.phyErrors.size() ? c.phyErrors[at] : 0);
        }
        return reply(r, counters, query);
    }
    if (q[kPage] == kRecordPage && q[kFunction] == kPageRead) return reply(r, pageOf(c, target), query);
    if (q[kPage] == kRecordPage && q[kFunction] == kPageWrite && !query) {
        const uint32_t length = q[kDataSize];
        if (length > r.length - kReply) return kFwInvalidArgs;
        const uint8_t status = writePage(c, target, q + kReply, length);
        if (status != kFwOk) return status;
        FwEventLog::log(c, SettingEvent::kSasPageWritten, EventClass::Info, EventLocale::kController,
                        "SAS page 8 of target " + std::to_string(target) + " written");
        r.changed = true;
        return kFwOk;
    }
    return kFwInvalidCommand;
}

const FwRegistration registrations[] = {
    {kDcmdPhyGetTable, readPhyTable},
    {kDcmdSasPassThrough, passThrough, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
