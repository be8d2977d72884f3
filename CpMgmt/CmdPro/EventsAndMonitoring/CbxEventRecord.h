// The controller event log as the firmware hands it over: the log's five
// sequence numbers, a list of events and each 256-byte event record, read
// through accessors that never reach past the bytes a record or a list
// holds, whatever counts and lengths the firmware put in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cbxevent {
// Event-log information: five u32 sequence numbers, in this order.
constexpr uint32_t kInfoWords = 5;
constexpr uint32_t kInfoNewest = 0;
constexpr uint32_t kInfoOldest = 1;
constexpr uint32_t kInfoClear = 2;
constexpr uint32_t kInfoShutdown = 3;
constexpr uint32_t kInfoBoot = 4;

// Event list: a count, a reserved word, then the records.
constexpr uint32_t kListCount = 0;  // u32
constexpr uint32_t kListRecords = 8;
constexpr uint32_t kRecordSize = 256;

// Mailbox word 1 of the list read: every locale (low 16 bits) and every class
// from the lowest, -2 (top byte).
constexpr uint32_t kAllClassesAllLocales = 0xFE00FFFF;

// The bytes of a list of `count` records.
constexpr uint32_t listLength(uint32_t count) { return kListRecords + kRecordSize * count; }
// The records of a list of `length` bytes a reader may walk.
uint32_t listCount(const uint8_t* list, uint32_t length);
// Whether the list's count fits its `length` bytes; a list that counts more
// than it holds is refused whole.
bool listFits(const uint8_t* list, uint32_t length);
inline const uint8_t* listRecord(const uint8_t* list, uint32_t index) {
    return list + kListRecords + kRecordSize * index;
}
}  // namespace cbxevent

class CbxEventRecord {
public:
    // Argument type of an event that carries a drive's sense data.
    static constexpr uint8_t kArgSense = 1;
    // Event classes the firmware names, from the lowest.
    static constexpr int kLowestClass = -2;
    static constexpr int kHighestClass = 4;

    // A view of the kRecordSize bytes at `record`, which must stay readable.
    explicit CbxEventRecord(const uint8_t* record) : record_(record) {}

    // The offsets of the fixed fields and of the argument area.
    static constexpr uint32_t kArguments = 32;
    static constexpr uint32_t kArgumentsSize = 96;
    static constexpr uint32_t kLdTarget = 40;  // a kArgLdStrip event's virtual drive

    // Argument type of a virtual drive's strip (a consistency-check
    // inconsistency carries one).
    static constexpr uint8_t kArgLdStrip = 9;

    uint32_t sequenceNumber() const;
    // 0xFF in the top byte: seconds since boot in the low 24 bits; otherwise
    // seconds since 2000-01-01 00:00:00.
    uint32_t timeStamp() const;
    uint32_t code() const;
    uint16_t locale() const;
    int8_t eventClass() const;
    uint8_t argumentType() const;
    // Fields of the record at a byte offset; an offset whose field would
    // reach past the record reads as 0.
    uint8_t u8At(uint32_t offset) const;
    uint16_t u16At(uint32_t offset) const;
    uint32_t u32At(uint32_t offset) const;
    uint64_t u64At(uint32_t offset) const;
    // The text of a field of `size` bytes up to its first NUL, never past
    // the field or the record.
    std::string_view textAt(uint32_t offset, uint32_t size) const;
    // The sense bytes of a kArgSense event: no more than the record stores.
    uint32_t senseLength() const;
    const uint8_t* senseBytes() const;
    // The description up to its first NUL, never past its field.
    std::string_view description() const;

    // The name of an event class, or null for one the firmware does not name.
    static const char* className(int eventClass);

    // Seconds since 2000-01-01 00:00:00 of the controller's clock as the
    // calendar reads them: "Sat Jan  1 00:00:00 2000\n" (kTimeTextSize with
    // the NUL). The clock counts local wall-clock seconds without daylight
    // saving, so the calendar is counted on from that date as it stands,
    // whatever zone the host is in and whatever season the time falls in.
    static constexpr size_t kTimeTextSize = 26;
    static void formatCalendarTime(uint32_t seconds, char* out);

private:
    const uint8_t* record_;
};
