// Command processor of the firmware terminal log (-FwTermLog): prints the
// log chunk by chunk, clears it, or switches whether the battery keeps it
// across a power loss (on, off, off for this boot), or tells that setting.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/AdpTTYLogParser.h"

class AdpTTYLogCp : public FramedCp<AdpTTYLogCp, AdpTTYLogPo> {
public:
    static constexpr CpStartup kStartup = {"AdpTTYLogPo *", AdapterFrom::Controller, CpNeeds::Controller,
                                           false};

    // The battery setting's reply byte.
    static constexpr uint8_t kBatteryOff = 0;
    static constexpr uint8_t kBatteryOn = 1;
    static constexpr uint8_t kBatteryOffThisBoot = 2;

    // 0, or the firmware status of the failed command (for the display, of
    // the read that failed after what was already printed).
    uint32_t run(const CpContext& cp, AdpTTYLogPo& record);

private:
    static uint32_t setTermLogOption(const CpContext& cp, uint8_t option);
};
