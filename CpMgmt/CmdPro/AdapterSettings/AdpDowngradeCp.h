// Command processor of the controller downgrade: asks the firmware to come
// up in its reduced mode at the next reboot.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpDowngradeParser.h"

class AdpDowngradeCp : public FramedCp<AdpDowngradeCp, AdpDowngradeParsedObject> {
public:
    static constexpr CpStartup kStartup = {"DowngradeParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Adapter, true};

    // 0, kFailed, or the firmware status of a refused downgrade.
    uint32_t run(const CpContext& cp, AdpDowngradeParsedObject& record);
};
