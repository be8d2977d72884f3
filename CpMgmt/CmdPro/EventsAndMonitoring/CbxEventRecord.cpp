/*
 * Reads event lists and event records in place, as little-endian fields at fixed byte offsets. For
 * a list whose count exceeds its bytes there are two answers: listFits refuses it, listCount cuts
 * the count down. A record is a bare pointer, so the numbers are decoded at each call and the
 * texts are views that live only as long as the record's bytes. Offsets from the caller are
 * checked against the record size; the fixed ones lie inside it. Class names and calendar text
 * need no record.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/ByteOrder.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kSequence = 0;   // u32
constexpr uint32_t kTimeStamp = 4;  // u32
constexpr uint32_t kCode = 8;       // u32
constexpr uint32_t kLocale = 12;    // u16
constexpr uint32_t kClass = 15;     // i8
constexpr uint32_t kArgType = 16;
// Byte 5 of the argument area; the sense bytes at 56 begin at its byte 24 and end at 120, before
// the description.
constexpr uint32_t kSenseLength = 37;  // in the argument area, which starts at 32
constexpr uint32_t kSense = 56;
constexpr uint32_t kSenseRoom = 64;
constexpr uint32_t kDescription = 128;
constexpr uint32_t kDescriptionSize = 128;
static_assert(kSense + kSenseRoom <= kDescription);
static_assert(kDescription + kDescriptionSize == cbxevent::kRecordSize);

constexpr const char* kClassNames[] = {"DEBUG", "BG Work", "Info", "WARNING", "CRITICAL", "FATAL", "DEAD"};
// Classes -2 to 4 need seven names; a changed bound without a changed table stops the build.
static_assert(std::size(kClassNames) == CbxEventRecord::kHighestClass - CbxEventRecord::kLowestClass + 1);

}  // namespace

uint32_t cbxevent::listCount(const uint8_t* list, uint32_t length) {
    // Below 8 bytes the count cannot be read, and the subtraction in the next step would wrap.
    if (list == nullptr || length < kListRecords) return 0;
    // With 520 bytes there is room for (520 - 8) / 256 = 2 records, so a count of 5 is walked as
    // 2.
    return std::min(getLe32(list + kListCount), (length - kListRecords) / kRecordSize);
}

bool cbxevent::listFits(const uint8_t* list, uint32_t length) {
    return list != nullptr && length >= kListRecords &&
           countFits(getLe32(list + kListCount), kRecordSize, kListRecords, length);
}

uint32_t CbxEventRecord::sequenceNumber() const { return getLe32(record_ + kSequence); }

uint32_t CbxEventRecord::timeStamp() const { return getLe32(record_ + kTimeStamp); }

uint32_t CbxEventRecord::code() const { return getLe32(record_ + kCode); }

uint16_t CbxEventRecord::locale() const { return getLe16(record_ + kLocale); }

// The class is signed: a byte of 0xFE is -2, the lowest class.
int8_t CbxEventRecord::eventClass() const { return static_cast<int8_t>(record_[kClass]); }

uint8_t CbxEventRecord::argumentType() const { return record_[kArgType]; }

uint8_t CbxEventRecord::u8At(uint32_t offset) const {
    return offset < cbxevent::kRecordSize ? record_[offset] : 0;
}

uint16_t CbxEventRecord::u16At(uint32_t offset) const {
    // The last offset that fits is 254. The width is taken from the record size, not added to the
    // offset, so a huge offset cannot wrap past the check.
    return offset <= cbxevent::kRecordSize - 2 ? getLe16(record_ + offset) : 0;
}

uint32_t CbxEventRecord::u32At(uint32_t offset) const {
    return offset <= cbxevent::kRecordSize - 4 ? getLe32(record_ + offset) : 0;
}

uint64_t CbxEventRecord::u64At(uint32_t offset) const {
    return offset <= cbxevent::kRecordSize - 8 ? getLe64(record_ + offset) : 0;
}

std::string_view CbxEventRecord::textAt(uint32_t offset, uint32_t size) const {
    if (offset >= cbxevent::kRecordSize) return {};
    // The offset is below 256 here, so the difference is at least 1. At offset 250 a size of 20
    // becomes 6.
    size = std::min(size, cbxevent::kRecordSize - offset);
    const auto* text = reinterpret_cast<const char*>(record_ + offset);
    return std::string_view(text, strnlen(text, size));
}

// The length byte can say up to 255, but the record stores 64 sense bytes; 200 reads as 64.
uint32_t CbxEventRecord::senseLength() const { return std::min<uint32_t>(record_[kSenseLength], kSenseRoom); }

const uint8_t* CbxEventRecord::senseBytes() const { return record_ + kSense; }

std::string_view CbxEventRecord::description() const {
    const auto* text = reinterpret_cast<const char*>(record_ + kDescription);
    return std::string_view(text, strnlen(text, kDescriptionSize));
}

const char* CbxEventRecord::className(int eventClass) {
    // Without this check the subtraction below would index outside the seven names.
    if (eventClass < kLowestClass || eventClass > kHighestClass) return nullptr;
    return kClassNames[eventClass - kLowestClass];
}

// `out` must hold kTimeTextSize bytes. The value is taken as plain seconds since 2000: the 0xFF
// mark that timeStamp describes is not looked for, so a caller has to sort out such stamps first.
void CbxEventRecord::formatCalendarTime(uint32_t seconds, char* out) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    constexpr uint32_t kSecondsPerDay = 86400;
    constexpr uint32_t kFirstWeekday = 6;  // 2000-01-01 was a Saturday
    uint32_t days = seconds / kSecondsPerDay;
    const uint32_t rest = seconds % kSecondsPerDay;
    // Taken while `days` still counts from 2000-01-01, since the loops below reduce it. For
    // 31622400 seconds it is day 366, (6 + 366) % 7 = 1, a Monday; the year loop then takes off
    // the 366 days of 2000 and leaves 1 January 2001.
    const uint32_t weekday = (kFirstWeekday + days) % 7;
    int year = 2000;
    for (;;) {
        const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
        const uint32_t inYear = leap ? 366 : 365;
        if (days < inYear) break;
        days -= inYear;
        ++year;
    }
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    static constexpr uint32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // Stops at index 11, so December takes the days that are left and the month index stays within
    // the table.
    for (; month < 11; ++month) {
        const uint32_t inMonth = kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (days < inMonth) break;
        days -= inMonth;
    }
    // Every field is in range (a u32 of seconds ends in 2136), so the text
    // always takes its 25 characters; the wider buffer only spares the
    // compiler's doubt.
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[weekday], kMonths[month],
                  static_cast<int>(days) + 1, static_cast<int>(rest / 3600),
                  static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60), year);
    const size_t length = std::min(std::strlen(text), kTimeTextSize - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}
