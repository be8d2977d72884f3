// The event-log commands: the log's marks, clearing it, and reading or
// counting its records from a sequence number on, through a filter of locale
// bits and a lowest class. The log is kept in sequence order, so the first
// record a command asks for is found by a binary search and the command
// walks the log once from there.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

// The firmware's answer when no record matches a count.
constexpr uint8_t kFwNoEventMatches = 35;

constexpr uint16_t kLogClearedCode = 0x0004;

// The log information: five sequence numbers.
constexpr uint32_t kInfoSize = 20;
constexpr uint32_t kInfoNewest = 0;
constexpr uint32_t kInfoOldest = 4;
constexpr uint32_t kInfoClear = 8;
constexpr uint32_t kInfoShutdown = 12;
constexpr uint32_t kInfoBoot = 16;
static_assert(kInfoBoot + 4 == kInfoSize);

// The list: a count, a reserved word, then the records.
constexpr uint32_t kListCount = 0;
constexpr uint32_t kListRecords = 8;

// One record.
constexpr uint32_t kRecordSize = 256;
constexpr uint32_t kRecSequence = 0;  // u32
constexpr uint32_t kRecTime = 4;      // u32, controller time
constexpr uint32_t kRecCode = 8;      // u32
constexpr uint32_t kRecLocale = 12;   // u16
constexpr uint32_t kRecClass = 15;    // i8
// The argument type at 16 and the argument area from 32 (FwEventLog::putArguments).
constexpr uint32_t kRecDescription = 128;
constexpr uint32_t kDescriptionSize = 128;  // NUL-terminated
static_assert(kRecDescription + kDescriptionSize == kRecordSize);

// The firmware numbers its classes from -2 (debug); the model's order is
// the same, from 0.
constexpr int kFirstClass = -2;

int firmwareClass(const EventModel& e) { return static_cast<int>(e.eventClass) + kFirstClass; }

// Mailbox word 1 of the list and count commands: a mask of locale bits in
// bytes 0-1 (a record passes when its locale shares one) and the lowest class
// that passes in byte 3.
struct Filter {
    uint16_t locales;
    int lowestClass;

    explicit Filter(uint32_t word)
        : locales(static_cast<uint16_t>(word & 0xFFFF)), lowestClass(static_cast<int8_t>(word >> 24)) {}
    bool passes(const EventModel& e) const {
        return (e.locale & locales) != 0 && firmwareClass(e) >= lowestClass;
    }
};

// The first record whose sequence number is `from` or above.
std::vector<EventModel>::const_iterator firstFrom(const ControllerModel& c, uint32_t from) {
    return std::lower_bound(c.events.begin(), c.events.end(), from,
                            [](const EventModel& e, uint32_t seq) { return e.sequence < seq; });
}

void putRecord(const EventModel& e, uint8_t* out) {
    putLe32(out + kRecSequence, e.sequence);
    putLe32(out + kRecTime, e.time);
    putLe32(out + kRecCode, e.code);
    putLe16(out + kRecLocale, e.locale);
    out[kRecClass] = static_cast<uint8_t>(static_cast<int8_t>(firmwareClass(e)));
    FwEventLog::putArguments(e, out);
    putCString(out + kRecDescription, kDescriptionSize, e.description);
}

uint8_t readLogInfo(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kInfoSize);
    putLe32(&reply[kInfoNewest], FwEventLog::newest(c));
    putLe32(&reply[kInfoOldest], FwEventLog::oldest(c));
    putLe32(&reply[kInfoClear], c.eventClearSeq);
    putLe32(&reply[kInfoShutdown], c.eventShutdownSeq);
    putLe32(&reply[kInfoBoot], c.eventBootSeq);
    return answerWith(r, reply);
}

// The records go, and the clear itself is the first record of the new log;
// its number continues from the newest record that went.
uint8_t clearLog(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint32_t newest = FwEventLog::newest(c);
    c.events.clear();
    c.eventClearSeq = newest;
    c.eventClearSeq =
        FwEventLog::log(c, kLogClearedCode, EventClass::Info, EventLocale::kController, "Event log cleared");
    r.changed = true;
    return kFwOk;
}

// As many whole records as the data length holds.
uint8_t readEvents(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const Filter filter(r.mbox[1]);
    const size_t room = r.length > kListRecords ? (r.length - kListRecords) / kRecordSize : 0;
    std::vector<uint8_t> reply(kListRecords);
    uint32_t count = 0;
    for (auto it = firstFrom(c, r.mbox[0]); it != c.events.end() && count < room; ++it) {
        if (!filter.passes(*it)) continue;
        reply.resize(reply.size() + kRecordSize);
        putRecord(*it, &reply[kListRecords + count * kRecordSize]);
        ++count;
    }
    putLe32(&reply[kListCount], count);
    return answerWith(r, reply);
}

uint8_t countEvents(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const Filter filter(r.mbox[1]);
    const auto from = firstFrom(c, r.mbox[0]);
    const auto count = static_cast<uint32_t>(
        std::count_if(from, c.events.end(), [&](const EventModel& e) { return filter.passes(e); }));
    if (count == 0) return kFwNoEventMatches;
    std::vector<uint8_t> reply(4);
    putLe32(reply.data(), count);
    return answerWith(r, reply);
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetEventLogInfo, readLogInfo, FwNeeds::ModelAndLogEnds},
    {kDcmdCtrlClearEventLog, clearLog, FwNeeds::ModelAndEventLog},
    {kDcmdCtrlGetEvents, readEvents, FwNeeds::ModelAndEventLog},
    {kDcmdCtrlCountEvents, countEvents, FwNeeds::ModelAndEventLog},
};

}  // namespace
}  // namespace sim
