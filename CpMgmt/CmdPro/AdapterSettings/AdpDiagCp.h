// Command processor of the self-diagnostic: runs it on the adapter for the
// record's seconds (at most 180: longer runs can cost the driver its
// connection) and waits for the firmware's answer.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpDiagParser.h"

class AdpDiagCp : public FramedCp<AdpDiagCp, AdpDiagParsedObject> {
public:
    static constexpr uint32_t kMaxSeconds = 180;

    static constexpr CpStartup kStartup = {"AdpDiagParsedObject", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    // Refuses a run longer than kMaxSeconds before the controller is asked
    // for anything.
    uint32_t precheck(const CpContext& cp, AdpDiagParsedObject& diag);
    // 0, kFailed, or the diagnostic's firmware status.
    uint32_t run(const CpContext& cp, AdpDiagParsedObject& diag);
};
