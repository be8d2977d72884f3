// Command processor of the configuration clear (-CfgClr): every virtual
// drive, array and hot spare of the controller goes. The firmware refuses a
// plain clear while an SSD cache volume holds data of the drives it caches;
// the user is then told to repeat it with -Force.
//
// Results: 0, the firmware status, kFailed, or kOsUpdateFailed (cleared, but
// the operating system was not told).
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/Configuration/CfgClrParser.h"

class AdpCfgClrCp : public FramedCp<AdpCfgClrCp, AdpCfgClrParsedObject> {
public:
    // The firmware's refusal of a plain clear while an SSD cache volume
    // still holds cached data.
    static constexpr uint32_t kSsdCacheHoldsData = 102;

    // The clear works on the controller's configuration as it stands: the
    // manager's snapshot is not refreshed first.
    static constexpr CpStartup kStartup = {"AdpCfgClrParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    uint32_t run(const CpContext& cp, AdpCfgClrParsedObject& record);
};
