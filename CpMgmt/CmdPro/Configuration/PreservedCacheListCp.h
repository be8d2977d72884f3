// Command processor of -GetPreservedCacheList: the virtual drives for which
// the controller keeps preserved cache (write data of a drive that went
// offline or missing), each with its place in the configuration, name and
// size, or "Missing" for one that is no longer configured.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class PreservedCacheListCp : public FramedCp<PreservedCacheListCp> {
public:
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Adapter, false};

    uint32_t run(const CpContext& cp, ParsedObject& record);
};
