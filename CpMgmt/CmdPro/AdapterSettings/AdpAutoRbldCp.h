// Command processor of the controller's automatic rebuild: shows the
// setting, or enables or disables it in the controller's properties.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"

class AdpAutoRbldCp : public FramedCp<AdpAutoRbldCp, AdpAutoRbldParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpAutoRbldCp::process(): PoPtr...", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    // 0 or kFailed.
    uint32_t run(const CpContext& cp, AdpAutoRbldParsedObject& request);
};
