// Command processor of direct drive mapping: shows the setting, or switches
// it on or off in the controller's manufacturing defaults (read, one byte
// changed, written back whole; used from the next restart of the host).
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/PdMappingParser.h"

class PdMappingCp : public FramedCp<PdMappingCp, PdMappingParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdMappingParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // 0, or kFailed for a failure already reported.
    uint32_t run(const CpContext& cp, PdMappingParsedObject& mapping);
};
