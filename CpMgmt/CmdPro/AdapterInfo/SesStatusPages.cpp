/*
 * Turns the raw configuration and status pages into the tables that the printers read. The steps
 * depend on each other: derive bounds the type headers, counting stores the elements per type, and
 * filling uses those counts to place each type in the shared entries array. Filling also walks the
 * headers again to find each element in the status page. Changing a count after filling would
 * shift the place of the types behind it.
 */
#include "CpMgmt/CmdPro/AdapterInfo/SesStatusPages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"

namespace {

// Both pages: page code, one byte, the length of what follows byte 3.
constexpr uint32_t kPageCode = 0;
constexpr uint32_t kPageLength = 2;  // u16, big-endian
constexpr uint32_t kPageHead = 4;
// Configuration page: the primary enclosure descriptor from byte 8.
constexpr uint32_t kHeaderCount = 10;
constexpr uint32_t kDescriptorLength = 11;
constexpr uint32_t kDescriptorBody = 12;
// Status page: its elements from byte 8, each type led by an overall element.
constexpr uint32_t kStatusElements = 8;
constexpr uint32_t kElementSize = 4;
constexpr uint8_t kStatusMask = 0x0F;

// Reads the element at `offset` into `out` when it lies inside the page.
bool readElement(const uint8_t* page, uint32_t pageBytes, uint16_t offset, SesElement& out) {
    // Offset 0 means that the element was not located. The sum is made in 32 bits, so an offset
    // near 65535 cannot wrap. With 100 page bytes, offset 96 is read and 97 is refused.
    if (offset == 0 || uint32_t{offset} + kElementSize > pageBytes) return false;
    std::memcpy(out.bytes, page + offset, kElementSize);
    // Keeps the low four bits: a first byte of 0x11 gives status 1.
    out.status = page[offset] & kStatusMask;
    return true;
}

// Fills `count` elements of `type`; false when one could not be located.
bool fillType(const SesConfiguration& config, uint8_t type, uint32_t count, SesElement* entries,
              const uint8_t* page, uint32_t pageBytes) {
    for (uint32_t k = 0; k < count; ++k) {
        // The narrowing is harmless, as the counts come from one-byte header fields and k stays
        // below 255.
        const uint16_t offset = SESEnclGetElemOffset(config, type, static_cast<uint8_t>(k));
        if (offset == 0) return false;
        // Offsets rise with k, so once one element is past the page the rest are too.
        if (!readElement(page, pageBytes, offset, entries[k])) return true;  // past the page: left unread
    }
    return true;
}

}  // namespace

// A length field of 164 gives 168 page bytes. A descriptor length of 36 puts the headers at 12 +
// 36 = 48, leaving room for (168 - 48) / 4 = 30 of them, and the page's own count is cut to that.
void SesConfiguration::derive() {
    pageBytes = std::min<uint32_t>(kPageSize, kPageHead + getBe16(page + kPageLength));
    headerList = kDescriptorBody + page[kDescriptorLength];
    headerCount = 0;
    // Without this test the unsigned subtraction would wrap and admit headers outside the page.
    if (headerList < pageBytes)
        headerCount = std::min<uint32_t>(page[kHeaderCount], (pageBytes - headerList) / 4);
}

// The length field leaves out the first four bytes. Of 1024 bytes read, a field of 80 gives 84,
// while a field of 2000 is cut to 1024.
uint32_t sesPageBytes(const uint8_t* page, uint32_t read) {
    if (read < kPageHead) return 0;
    return std::min<uint32_t>(read, kPageHead + getBe16(page + kPageLength));
}

// Skips the 8-byte head, the elements of the earlier headers and one overall element per header up
// to and including this one. With 12 slots followed by 2 power supplies, supply 1 lies at 8 + 4 *
// (1 + 1 + 12 + 1) = 68.
uint16_t SESEnclGetElemOffset(const SesConfiguration& config, uint8_t type, uint8_t index) {
    if (config.page[kPageCode] != ses::kConfigurationPage) return 0;
    uint32_t before = 0;
    for (uint32_t h = 0; h < config.headerCount; ++h) {
        if (config.headerType(h) == type) {
            const uint32_t offset = kStatusElements + kElementSize * (h + 1 + before + index);
            return offset <= UINT16_MAX ? static_cast<uint16_t>(offset) : 0;
        }
        before += config.headerElements(h);
    }
    return 0;
}

SesElement* EnclStatusEx::elementsOf(uint8_t type) {
    return const_cast<SesElement*>(static_cast<const EnclStatusEx*>(this)->elementsOf(type));
}

// Types lie back to back in `entries`, so a type starts at the sum of the counts below it. With
// counts 12, 2 and 4 for types 1 to 3, type 3 takes entries 14 to 17. A type whose end would pass
// kRoom gives null.
const SesElement* EnclStatusEx::elementsOf(uint8_t type) const {
    if (type == 0 || type >= kTypes) return nullptr;
    uint32_t first = 0;
    for (uint8_t t = 1; t < type; ++t) first += count[t];
    return first + count[type] <= kRoom ? entries + first : nullptr;
}

SesElement* EnclStatus::elementsOf(Kind kind) {
    return const_cast<SesElement*>(static_cast<const EnclStatus*>(this)->elementsOf(kind));
}

// The enum order is the storage order, so moving a Kind moves its elements.
const SesElement* EnclStatus::elementsOf(Kind kind) const {
    uint32_t first = 0;
    for (uint8_t k = 0; k < kind; ++k) first += count[k];
    return first + count[kind] <= kRoom ? entries + first : nullptr;
}

bool countEnclStatusEx(const SesConfiguration& config, EnclStatusEx& table) {
    for (uint32_t h = 0; h < config.headerCount; ++h) {
        const uint8_t type = config.headerType(h);
        // Keeps `type` inside the count array. Skipped headers still take up space in the status
        // page, which SESEnclGetElemOffset allows for.
        if (type == 0 || type > ses::kLastCountedType) continue;
        table.count[type] = config.headerElements(h);  // a later header of the type wins
        if (type == ses::kDeviceSlot) table.deviceFound = true;
        if (type == ses::kArrayDeviceSlot) table.arrayDeviceFound = true;
    }
    uint32_t total = 0;
    for (uint32_t t = 1; t < EnclStatusEx::kTypes; ++t) total += table.count[t];
    return total <= EnclStatusEx::kRoom;
}

bool countEnclStatus(const SesConfiguration& config, EnclStatus& table) {
    for (uint32_t h = 0; h < config.headerCount; ++h) {
        const uint32_t elements = config.headerElements(h);
        switch (config.headerType(h)) {
            case ses::kDeviceSlot:
                table.count[EnclStatus::Slots] = elements;
                table.deviceFound = true;
                break;
            case ses::kArrayDeviceSlot:
                table.count[EnclStatus::Slots] = elements;
                table.arrayDeviceFound = true;
                break;
            case ses::kPowerSupply: table.count[EnclStatus::PowerSupplies] = elements; break;
            case ses::kCooling: table.count[EnclStatus::Fans] = elements; break;
            case ses::kTemperatureSensor: table.count[EnclStatus::TemperatureSensors] = elements; break;
            case ses::kAudibleAlarm: table.count[EnclStatus::Alarms] = elements; break;
            case ses::kServicesController: table.count[EnclStatus::SimModules] = elements; break;
            default: break;
        }
    }
    uint32_t total = 0;
    for (uint32_t c : table.count) total += c;
    return total <= EnclStatus::kRoom;
}

void FillEnclStatus(const SesConfiguration& config, EnclStatusEx& table, const uint8_t* page,
                    uint32_t pageBytes) {
    struct Type {
        uint8_t type;
        const char* notLocated;  // null: stops silently
    };
    // The types that printEnclStatusEx shows. Other counted types keep their place in `entries`
    // but are not read here.
    static constexpr Type kTypes[] = {
        {ses::kPowerSupply, "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply %d!!!\n"},
        {ses::kCooling, "FillEnclStatus: SESEnclGetElemOffset returned 0 for Cooling fans %d!!!\n"},
        {ses::kTemperatureSensor, "FillEnclStatus: SESEnclGetElemOffset returned 0 for temp sensor %d!!!\n"},
        {ses::kVoltageSensor, nullptr},
        {ses::kEnclosure, "FillEnclStatus: SESEnclGetElemOffset returned 0 for SES Ctrl Electronics %d!!!\n"},
    };
    for (const Type& t : kTypes) {
        SesElement* entries = table.elementsOf(t.type);
        if (entries == nullptr) continue;
        for (uint32_t k = 0; k < table.count[t.type]; ++k) {
            const uint16_t offset = SESEnclGetElemOffset(config, t.type, static_cast<uint8_t>(k));
            if (offset == 0) {
                // The text is used as the printf format, so each row needs exactly one %d.
                if (t.notLocated != nullptr) std::printf(t.notLocated, static_cast<int>(k));
                break;
            }
            if (!readElement(page, pageBytes, offset, entries[k])) break;
        }
    }
}

void FillEnclStatusShort(const SesConfiguration& config, EnclStatus& table, const uint8_t* page,
                         uint32_t pageBytes) {
    struct Kind {
        EnclStatus::Kind kind;
        uint8_t type;
    };
    static constexpr Kind kKinds[] = {
        {EnclStatus::PowerSupplies, ses::kPowerSupply},
        {EnclStatus::Fans, ses::kCooling},
        {EnclStatus::TemperatureSensors, ses::kTemperatureSensor},
        {EnclStatus::Alarms, ses::kAudibleAlarm},
        {EnclStatus::SimModules, ses::kServicesController},
    };
    for (const Kind& k : kKinds) {
        SesElement* entries = table.elementsOf(k.kind);
        // The result is dropped: a type that cannot be located leaves its elements as they were,
        // without a message.
        if (entries != nullptr) fillType(config, k.type, table.count[k.kind], entries, page, pageBytes);
    }
    // Device slot elements replace array device slot elements of the same index.
    SesElement* slots = table.elementsOf(EnclStatus::Slots);
    if (slots == nullptr) return;
    fillType(config, ses::kArrayDeviceSlot, table.count[EnclStatus::Slots], slots, page, pageBytes);
    // Must run second for device slots to win. If the enclosure has no header of this type, the
    // first lookup gives 0 and the array device elements stay.
    fillType(config, ses::kDeviceSlot, table.count[EnclStatus::Slots], slots, page, pageBytes);
}
