// Command processor of the controller's performance monitor (-PerfMon):
// starts a collection with an interval in minutes, stops it, or fetches the
// collected results and appends them as comma-separated text to a file. The
// file is written whole: a failed fetch or write leaves it as it was.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/PerfMonParser.h"

class PerfMonCp : public FramedCp<PerfMonCp, PerfMonParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PerfMonParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};
    static constexpr uint16_t kDefaultInterval = 5;  // minutes
    static constexpr unsigned kSupportBit = 11;      // of the controller information's VD operations

    // 0, kFailed, or the firmware status of the failed command.
    uint32_t run(const CpContext& cp, PerfMonParsedObject& record);

private:
    static uint32_t getResults(const CpContext& cp, PerfMonParsedObject& record);
};
