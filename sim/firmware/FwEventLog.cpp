/*
 * Gives new event records their number and time, keeps the log within its capacity, and lays an
 * event's arguments out in the bytes of a host record. log() asks newest() for the last number
 * given out, then either counts one record of the log on file as dropped or erases the oldest in
 * memory before it appends. The marks, the records in memory and the summary of the log on file
 * are read together, so numbering goes on while that log stays unread. putArguments() works apart
 * from this: it reads one event and picks a byte layout by its argument type.
 */
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwEventLog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "sim/os/SimClock.h"

namespace sim {

namespace {

// 2000-01-01 00:00:00 UTC in seconds since the Unix epoch: the controller
// counts its time from there.
constexpr int64_t kControllerEpoch = 946684800;

}  // namespace

uint32_t FwEventLog::newest(const ControllerModel& c) {
    uint32_t marked = std::max({c.eventClearSeq, c.eventShutdownSeq, c.eventBootSeq});
    // The log on file counts only until something is logged in memory. With 900 as its newest and
    // lower marks, the first new record gets 901, and from then on the last record in memory
    // already lies above the file.
    if (c.events.empty() && c.unreadEvents.active && c.unreadEvents.count > 0)
        return std::max(marked, c.unreadEvents.newest);
    // Taking the larger of mark and last record keeps the numbers strictly rising in the list,
    // which the event capture's binary search by sequence number depends on.
    return c.events.empty() ? marked : std::max(marked, c.events.back().sequence);
}

uint32_t FwEventLog::oldest(const ControllerModel& c) {
    // The oldest record of a log left on file, unless it goes for the events
    // logged since.
    const UnreadEventLog& u = c.unreadEvents;
    if (u.active && u.count > 0 && u.dropped == 0 && u.oldestKnown) return u.oldest;
    // With no records and a highest mark of 500 this gives 501, one above newest(), so the range
    // from oldest to newest is empty.
    return c.events.empty() ? newest(c) + 1 : c.events.front().sequence;
}

uint32_t FwEventLog::controllerTime(const ControllerModel& c) {
    // The offset is in seconds, so it is added after the division. A clock at 946684860500 ms with
    // no offset gives 60.
    const int64_t seconds = SimClock::instance().nowMs() / 1000 + c.timeOffset - kControllerEpoch;
    // A clock set before 2000 reads 0 instead of wrapping to a huge unsigned value, and one past
    // the 32-bit range stays at the maximum.
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

uint32_t FwEventLog::log(ControllerModel& c, uint16_t code, EventClass eventClass, uint16_t locale,
                         std::string description) {
    EventModel e = newEntity<EventModel>();
    // Must come before the append, since newest() reads the last record of the list.
    e.sequence = newest(c) + 1;
    e.time = controllerTime(c);
    e.code = code;
    e.eventClass = static_cast<uint8_t>(eventClass);
    e.locale = locale;
    e.description = std::move(description);
    // 127 bytes leave a zero at the end of the 128 bytes between the description's offset and the
    // end of the record.
    if (e.description.size() > kDescriptionMax) e.description.resize(kDescriptionMax);
    UnreadEventLog& unread = c.unreadEvents;
    // Records kept on file and records in memory share one capacity. With 16384 on file and none
    // in memory, the first new event raises dropped to 1, the next to 2. Once everything on file
    // is dropped, the other branch erases from memory. Dropped never passes count here, so the
    // unsigned difference cannot wrap.
    if (unread.active && unread.count - unread.dropped + c.events.size() >= kCapacity &&
        unread.dropped < unread.count)
        ++unread.dropped;  // the oldest of the log on file goes when the change is saved
    else if (c.events.size() >= kCapacity) c.events.erase(c.events.begin());
    c.events.push_back(std::move(e));
    return c.events.back().sequence;
}

// ---- The argument area of a record ----

namespace {

constexpr uint32_t kRecArgType = 16;
constexpr uint32_t kRecArgs = 32;  // the area, up to the description at 128
static_assert(kRecArgs + EventArgRoom::kBytes == 128);

// A drive's command and sense data.
constexpr uint32_t kCdbLength = 36;
constexpr uint32_t kSenseLength = 37;
constexpr uint32_t kCdb = 40;
constexpr uint32_t kSense = 56;
static_assert(kCdb + EventArgRoom::kCdb == kSense && kSense + EventArgRoom::kSense <= 128);
// A virtual drive's properties: its reference, name and policy bytes.
constexpr uint32_t kPropsName = 4;
constexpr uint32_t kPropsNameSize = 16;
constexpr uint32_t kPropsBytes = 20;  // default cache, access, disk cache, current cache, no-BGI
// Both property blocks use the three offsets above from their own start: the old one has its
// reference at 36, name at 40 and policy bytes from 56, the new one the same 32 bytes later.
constexpr uint32_t kOldProps = 36;
constexpr uint32_t kNewProps = 68;
static_assert(kNewProps + kPropsBytes + EventArgRoom::kProps <= 128);
// A spare: its type bits, the count of its arrays and their references.
constexpr uint32_t kSpare = 36;
constexpr uint32_t kSpareType = kSpare + 4;
constexpr uint32_t kSpareArrayCount = kSpare + 7;
constexpr uint32_t kSpareArrays = kSpare + 8;
// 42 two-byte references from offset 44 end exactly at 128, so one more would run into the
// description.
static_assert(kSpareArrays + 2 * EventArgRoom::kArrays == 128);
constexpr uint32_t kShortText = 64;  // the texts of ecc and diagnostic events

void putPd(const EventModel& e, uint8_t* at) {
    putLe16(at, e.argPd);
    at[2] = e.argEnclosureIndex;
    at[3] = e.argSlot;
}

void putLd(const EventModel& e, uint8_t* at) { putLe16(at, e.argLd); }

// At most `size` bytes of the text; the zeroed area ends a shorter one.
void putText(const std::string& text, size_t size, uint8_t* at) {
    // A text that fills its field has no zero after it: a 16-byte name is followed directly by the
    // policy bytes.
    std::copy_n(text.begin(), std::min(text.size(), size), at);
}

// At most `room` values of the list, one byte each.
size_t putBytes(const std::vector<uint32_t>& values, size_t room, uint8_t* at) {
    // The number written is returned so that a length byte can match the data: a list of 20
    // command bytes stores 16 and reports 16.
    const size_t n = std::min(values.size(), room);
    for (size_t i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(values[i]);
    return n;
}

uint32_t valueAt(const std::vector<uint32_t>& values, size_t i) { return i < values.size() ? values[i] : 0; }

void putProps(const EventModel& e, const std::vector<uint32_t>& props, const std::string& name, uint8_t* at) {
    putLd(e, at);
    putText(name, kPropsNameSize, at + kPropsName);
    putBytes(props, EventArgRoom::kProps, at + kPropsBytes);
}

}  // namespace

void FwEventLog::putArguments(const EventModel& e, uint8_t* r) {
    auto type = static_cast<EventArgType>(e.argType);
    // Only the record shows the inferred type; the event is unchanged, and a type it already has
    // wins over its sense bytes.
    if (type == EventArgType::None && !e.sense.empty()) type = EventArgType::CdbSense;
    r[kRecArgType] = static_cast<uint8_t>(type);
    // The raw bytes go in first and the typed fields over them, so bytes that a layout leaves
    // alone keep the raw values. The other order would overwrite the fields.
    putBytes(e.argBytes, EventArgRoom::kBytes, r + kRecArgs);
    switch (type) {
        case EventArgType::CdbSense:
            putPd(e, r + 32);
            r[kCdbLength] = static_cast<uint8_t>(putBytes(e.argCdb, EventArgRoom::kCdb, r + kCdb));
            r[kSenseLength] = static_cast<uint8_t>(putBytes(e.sense, EventArgRoom::kSense, r + kSense));
            break;
        case EventArgType::Ld: putLd(e, r + 32); break;
        case EventArgType::LdCount:
            putLd(e, r + 32);
            putLe32(r + 36, e.argCount);
            break;
        case EventArgType::LdLba:
            putLe64(r + 32, e.argLba);
            putLd(e, r + 40);
            break;
        case EventArgType::LdOwner:
        case EventArgType::LdState:
            putLd(e, r + 32);
            putLe32(r + 36, e.argPrevious);
            putLe32(r + 40, e.argNew);
            break;
        case EventArgType::LdLbaPdLba:
            putLe64(r + 32, e.argLba);
            putLe64(r + 40, e.argPdLba);
            putLd(e, r + 48);
            putPd(e, r + 52);
            break;
        case EventArgType::LdStrip:
            putLe64(r + 32, e.argStrip);
            putLd(e, r + 40);
            break;
        case EventArgType::Pd: putPd(e, r + 32); break;
        case EventArgType::PdError:
            putPd(e, r + 32);
            putLe32(r + 36, e.argError);
            break;
        case EventArgType::PdLba:
            putLe64(r + 32, e.argLba);
            putPd(e, r + 40);
            break;
        case EventArgType::PdLbaLd:
            putLe64(r + 32, e.argLba);
            putPd(e, r + 40);
            putLd(e, r + 44);
            break;
        case EventArgType::PdState:
            putPd(e, r + 32);
            putLe32(r + 36, e.argPrevious);
            putLe32(r + 40, e.argNew);
            break;
        // All four values are written, with zero for those the list lacks, so no raw bytes remain
        // in these eight.
        case EventArgType::Pci:
            for (size_t i = 0; i < EventArgRoom::kPci; ++i)
                putLe16(r + 32 + 2 * i, static_cast<uint16_t>(valueAt(e.argPci, i)));
            break;
        case EventArgType::Rate: putLe32(r + 32, e.argRate); break;
        case EventArgType::Text: putText(e.argText, EventArgRoom::kBytes, r + 32); break;
        case EventArgType::Time:
            putLe32(r + 32, e.argClock);
            putLe32(r + 36, e.argElapsed);
            break;
        case EventArgType::Ecc:
            putLe32(r + 32, e.argEcar);
            putLe32(r + 36, e.argElog);
            putText(e.argText, kShortText, r + 40);
            break;
        case EventArgType::LdProps:
            putLd(e, r + 32);
            putProps(e, e.argOldProps, e.argOldName, r + kOldProps);
            putProps(e, e.argNewProps, e.argNewName, r + kNewProps);
            break;
        case EventArgType::PdSpare:
            putPd(e, r + 32);
            r[kSpareType] = e.argSpareType;
            r[kSpareArrayCount] = static_cast<uint8_t>(std::min(e.argArrays.size(), EventArgRoom::kArrays));
            // The loop runs to the capped count just stored, so count and references agree even
            // when the event names more arrays than fit.
            for (size_t i = 0; i < r[kSpareArrayCount]; ++i)
                putLe16(r + kSpareArrays + 2 * i, static_cast<uint16_t>(e.argArrays[i]));
            break;
        case EventArgType::PdIndex:
            putPd(e, r + 32);
            putLe32(r + 36, e.argIndex);
            break;
        case EventArgType::DiagPass:
            putLe32(r + 32, e.argPassCount);
            putText(e.argText, kShortText, r + 36);
            break;
        case EventArgType::DiagPassFail:
            putLe32(r + 32, e.argPassCount);
            putLe32(r + 36, e.argFailureOffset);
            r[40] = e.argGoodData;
            r[41] = e.argBadData;
            putText(e.argText, kShortText, r + 44);
            break;
        case EventArgType::PdLbaLba:
            putLe64(r + 32, e.argLba);
            putLe64(r + 40, e.argRemappedLba);
            putPd(e, r + 48);
            break;
        case EventArgType::PortPhy:
            putLe32(r + 32, e.argPort);
            putLe32(r + 36, e.argPhy);
            break;
        case EventArgType::PdMissing:
            putPd(e, r + 32);
            putLe32(r + 36, e.argArray);
            putLe32(r + 40, e.argRow);
            break;
        // The 16-bit enclosure takes the two bytes where putPd() would put index and slot, so
        // those move to 36 and 37 and the fields are written one by one.
        case EventArgType::PdAddress:
            putLe16(r + 32, e.argPd);
            putLe16(r + 34, e.argEnclosure);
            r[36] = e.argEnclosureIndex;
            r[37] = e.argSlot;
            putLe64(r + 40, e.argSasAddress);
            putLe64(r + 48, e.argSasAddress2);
            break;
        case EventArgType::Path: putLe32(r + 36, e.argValue); break;
        default: break;  // no layout: the area holds arg.bytes
    }
}

}  // namespace sim
