// Command processor of the controller event log (-AdpEventLog): shows the
// log's sequence numbers, clears the log, writes the events since a mark
// (this boot, the last clean shutdown, the last clear, the oldest kept) or
// the latest n into an event file, or the consistency-check inconsistencies
// of chosen virtual drives. The class words select the events written and
// make the result an answer: 0 when an event of those classes was found, 1
// when none was.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/AdpEventLogParser.h"

class Adapter;
class CbxEventRecord;
class EventFile;

class AdpEventLogCp : public FramedCp<AdpEventLogCp, AdpEventLogPo> {
public:
    static constexpr CpStartup kStartup = {"AdpEventLogPo *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           false};

    // Records read at once when the log is walked from a mark, and the
    // bytes of a list that holds them.
    static constexpr uint32_t kBatchRecords = 128;

    // 0 (or, with class words, 0 or 1), kFailed, or the firmware status of
    // a failed read.
    uint32_t run(const CpContext& cp, AdpEventLogPo& record);

    // Whether a record of `eventClass` passes the class words of `flags`
    // (none: every record does).
    static bool passesClassFilter(uint8_t flags, int eventClass);

private:
    uint32_t showLogInfo(const CpContext& cp);
    uint32_t listEventsFrom(const CpContext& cp, AdpEventLogPo& record);
    uint32_t listLatestEvents(const CpContext& cp, AdpEventLogPo& record);
    uint32_t listCcInconsistencies(const CpContext& cp, AdpEventLogPo& record);
    // Opens the record's event file, when it names one: 0 (with `file` open
    // or, without a name, closed), or kFailed (the debug log says why).
    static uint32_t openEventFile(AdpEventLogPo& record, EventFile& file);
    // Writes one record that passed the filter: 0, or kFailed reported.
    static uint32_t writeEvent(const CbxEventRecord& event, EventFile& file);
    // Gives the file its name when everything was written; kFailed reported
    // when that fails. Any other result leaves the file as it was.
    static uint32_t finishFile(uint32_t result, EventFile& file);

    // Cleared by every event that passes the class words.
    uint32_t noMatchingEvent = 1;
};
