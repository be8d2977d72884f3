// Command processor of the online controller restart, for a controller
// whose firmware says it can restart online.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpRestartParser.h"
#include "raid/CbxListFormats.h"

class AdpRestartCp : public FramedCp<AdpRestartCp, AdpRestartParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpRestartParsedObject *", AdapterFrom::Record, CpNeeds::Adapter,
                                           true};

    // 0, kFailed, or the firmware status of the information read or of the
    // restart. A restart that succeeds prints nothing.
    uint32_t run(const CpContext& cp, AdpRestartParsedObject& record);

private:
    uint8_t info[cbxctrlinfo::kLength] = {};
};
