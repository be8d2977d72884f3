// The event history and terminal-log sections of the all-in-one report.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h"
#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogText.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/TerminalLogReader.h"
#include "CpMgmt/CpController.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/AllInOneLogMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

using namespace alilog;

namespace {

// Events read at once.
constexpr uint32_t kBatchEvents = 32;

// Deleter that lets a unique_ptr give its buffer back through vxDeleteArray, the counterpart of
// the vxNewArray that makes it, so the early returns of the batch loop release it too.
struct FreeArray {
    void operator()(uint8_t* p) const { vxDeleteArray(p); }
};

constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kSecondsPerDay = 86400;
// A time stamp whose top byte is all ones does not count from the start of 2000; its low 24 bits
// are seconds since boot, which reaches a little over 194 days.
constexpr uint32_t kSinceBootMark = 0xFF000000;
constexpr int kFirstYear = 2000;

// One line of an event.
std::string eventLine(uint32_t sequence, const CbxEventRecord& event) {
    std::string line = std::to_string(sequence) + ": ";
    char time[AdpAlIInLogCp::kEventTimeSize] = {};
    // The text ends in a blank of its own, so the class name can follow without a separator.
    AdpAlIInLogCp::formatEventTime(event.timeStamp(), time);
    line += time;
    const int eventClass = event.eventClass();
    // className gives null for a class it does not know; the line then shows the class number in
    // hex after "UNDEF-".
    if (const char* name = CbxEventRecord::className(eventClass)) line += formatted<32>("%s:", name);
    else line += formatted<32>("%s %-2X:", "UNDEF-", static_cast<unsigned>(eventClass));
    std::string_view description = event.description();
    if (event.argumentType() != CbxEventRecord::kArgSense) {
        line.append(description);
        return line + "\n";
    }
    // The sense bytes follow the description's own "Sense:" and the
    // character after it.
    const size_t sense = description.find("Sense:");
    // "Sense:" is six characters, so sense + 7 keeps one more. The min covers a description that
    // ends right at the colon.
    if (sense != std::string_view::npos)
        description = description.substr(0, std::min(description.size(), sense + 7));
    line.append(description);
    // The precision in the format pads to two digits, so a byte of 5 prints as "05 ".
    for (uint32_t i = 0; i < event.senseLength(); ++i) line += formatted<8>("%0.2X ", event.senseBytes()[i]);
    return line + "\n";
}

}  // namespace

bool AdpAlIInLogCp::isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Writes at most kEventTimeSize bytes to out, so the caller must provide that many. Both forms end
// in a blank.
void AdpAlIInLogCp::formatEventTime(uint32_t timeStamp, char* out) {
    // Since-boot form, days:hours:minutes with the odd seconds dropped. 0xFF015F90 holds 90000
    // seconds, which is one day and one hour, and prints "1:1:0 ".
    if ((timeStamp & kSinceBootMark) == kSinceBootMark) {
        const uint32_t seconds = timeStamp & ~kSinceBootMark;
        std::snprintf(out, kEventTimeSize, "%d:%d:%d ", static_cast<int>(seconds / kSecondsPerDay),
                      static_cast<int>(seconds % kSecondsPerDay / kSecondsPerHour),
                      static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute));
        return;
    }
    uint32_t days = timeStamp / kSecondsPerDay;
    const uint32_t rest = timeStamp % kSecondsPerDay;
    int year = kFirstYear;
    // Takes whole years off until the rest lies inside one. With exactly 366 days the leap year
    // 2000 is used up, leaving day 0 of 2001, printed as 01-01-01.
    for (;;) {
        const uint32_t inYear = isLeapYear(year) ? 366 : 365;
        if (days < inYear) break;
        days -= inYear;
        ++year;
    }
    static constexpr uint32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // Stops at index 11, so December takes whatever is left and the table is not read past its
    // end. Day 59 of a leap year leaves 28 after January, less than February's 29, and so becomes
    // February 29.
    for (; month < 11; ++month) {
        const uint32_t inMonth = kMonthDays[month] + (month == 1 && isLeapYear(year) ? 1 : 0);
        if (days < inMonth) break;
        days -= inMonth;
    }
    std::snprintf(out, kEventTimeSize, "%02d-%02d-%02d,%02d:%02d:%02d ", year - kFirstYear, month + 1,
                  static_cast<int>(days) + 1, static_cast<int>(rest / kSecondsPerHour),
                  static_cast<int>(rest % kSecondsPerHour / kSecondsPerMinute),
                  static_cast<int>(rest % kSecondsPerMinute));
}

// Returns 0 on success, kFailed for a missing object or an unusable list, or the adapter's own
// status when a query fails. The header is printed only after the log marks have been read; a
// failure in a later batch leaves the report cut short.
uint32_t AdpAlIInLogCp::printEventHistory(CpController* cpController) {
    const int adapterNumber = cpController->getController()->getControllerId()->getAdapterNumber();
    if (raidManager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    // The refresh has to succeed before the adapter is asked for.
    if (raidManager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, adapterNumber);
        return kFailed;
    }
    Adapter* adapter = nullptr;
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return kFailed;
    }
    uint32_t* marks = nullptr;
    uint32_t status = adapter->getEventLogInfo(&marks);
    if (status != 0) return status;
    if (marks == nullptr) return kFailed;
    const uint32_t newest = marks[cbxevent::kInfoNewest];
    const uint32_t oldest = marks[cbxevent::kInfoOldest];

    literal("                            NVRAM Event History");
    literal("\n                           ===================");
    newLine();
    newLine();
    literal("EVENT SEQUENCE INFORMATION");
    literal("\n--------------------------");
    // A label and the index of its value in the marks array.
    struct Mark {
        const char* label;
        uint32_t word;
    };
    static constexpr Mark kMarks[] = {
        {"Sequence # of newest event in the log", cbxevent::kInfoNewest},
        {"Sequence # of oldest event in the log", cbxevent::kInfoOldest},
        {"Sequence # of last log clear", cbxevent::kInfoClear},
        {"Sequence # of last clean shutdown", cbxevent::kInfoShutdown},
        {"Sequence # of this session boot", cbxevent::kInfoBoot},
    };
    for (const Mark& m : kMarks)
        literal(formatted<128>("\n%-40s : %lu", m.label, static_cast<unsigned long>(marks[m.word])));
    newLine();
    literal("EVENT DETAILS");
    literal("\n------------\n");

    // Oldest to newest, a batch at a time; a short batch is the last.
    uint32_t start = oldest;
    // The unsigned subtraction stays right when sequence numbers wrap: oldest 0xFFFFFFFE and
    // newest 2 give 5. From 100 to 139 there are 40 events, read as 32 and then 8.
    auto remaining = static_cast<int32_t>(newest - oldest + 1);
    while (remaining > 0) {
        const uint32_t wanted =
            remaining > static_cast<int32_t>(kBatchEvents) ? kBatchEvents : static_cast<uint32_t>(remaining);
        const uint32_t size = cbxevent::listLength(wanted);
        std::unique_ptr<uint8_t[], FreeArray> list(vxNewArray<uint8_t>(size));
        if (!list) return kFailed;
        std::memset(list.get(), 0, size);
        status = adapter->getEventList(start, list.get(), size, cbxevent::kAllClassesAllLocales);
        if (status != 0) return status;
        // The list must be found to fit its buffer before its count or records are used.
        if (!cbxevent::listFits(list.get(), size)) return kFailed;
        const uint32_t count = cbxevent::listCount(list.get(), size);
        // Only the first record's own sequence number is read; the others are counted on from it.
        const uint32_t first =
            count > 0 ? CbxEventRecord(cbxevent::listRecord(list.get(), 0)).sequenceNumber() : 0;
        for (uint32_t k = 0; k < count; ++k)
            literal(eventLine(first + k, CbxEventRecord(cbxevent::listRecord(list.get(), k))));
        // This also ends the loop on an empty batch, which would otherwise leave start and
        // remaining unchanged and repeat the same request.
        if (count < kBatchEvents) break;
        remaining -= static_cast<int32_t>(count);
        // Moves on by what was delivered, not by what was asked for.
        start += count;
    }
    return 0;
}

void AdpAlIInLogCp::printTerminalLog(CpController* cpController, uint8_t adapterNumber) {
    newLine();
    newLine();
    literal("                              Online History");
    literal("\n                            ===============");
    for (int i = 0; i < 4; ++i) newLine();
    printMessage(msg::kTermLogTitle, static_cast<int>(adapterNumber));
    newLine();
    TerminalLogReader::printLog(cpController->getController());
}
