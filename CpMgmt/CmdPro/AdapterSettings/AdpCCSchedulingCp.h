// Command processor of the consistency-check schedule: shows it, or sets
// its mode (with the virtual drives left out, a start and a delay riding
// along), its start time or its delay, each in one write of the schedule.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpCCSchedParser.h"

class Adapter;

class AdpCCSchedulingCp : public FramedCp<AdpCCSchedulingCp> {
public:
    // The record's type is checked by run, once the controller says it
    // supports the schedule at all.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Adapter, true};

    // 0, kFailed, or the firmware status of a refused write.
    uint32_t run(const CpContext& cp, ParsedObject& record);

private:
    uint32_t showScheduleInfo(const CpContext& cp);
    uint32_t setScheduleMode(const CpContext& cp, AdpCCSchedParsedObject& schedule);
    uint32_t setScheduleStartTime(const CpContext& cp, AdpCCSchedParsedObject& schedule);
    uint32_t setScheduleDelay(const CpContext& cp, AdpCCSchedParsedObject& schedule);

    // Each action refreshes the snapshot once more and works from the
    // adapter it then gives; false, with the message, when there is none.
    static bool refreshAdapter(const CpContext& cp, Adapter** adapter);
};
