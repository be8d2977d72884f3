// Command processor of the factory defaults: one firmware command on the
// adapter; the controller takes them on at its next start.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpFacDefSetParser.h"

class AdpFacDefSetCp : public FramedCp<AdpFacDefSetCp, AdpFacDefSetPo> {
public:
    static constexpr CpStartup kStartup = {"AdpFacDefSetPo *", AdapterFrom::Record, CpNeeds::Controller,
                                           false};

    // The firmware status, or kFailed without a record.
    uint32_t run(const CpContext& cp, AdpFacDefSetPo& record);
};
