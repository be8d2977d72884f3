// Command processor of the controller shutdown: the firmware holds its
// background operations, flushes the caches and closes the configuration
// as consistent.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpShutDownParser.h"

class AdpShutDownCp : public FramedCp<AdpShutDownCp, AdpShutDownParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpShutDownParsedObject *", AdapterFrom::Record, CpNeeds::Adapter,
                                           true};

    // 0, kFailed, or the firmware status of a refused shutdown.
    uint32_t run(const CpContext& cp, AdpShutDownParsedObject& record);
};
