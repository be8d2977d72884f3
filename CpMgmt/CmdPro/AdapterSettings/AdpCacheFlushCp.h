// Command processor of the cache flush: flushes the adapter's caches.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class AdpCacheFlushCp : public FramedCp<AdpCacheFlushCp> {
public:
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Adapter, false};

    // 0 or kFailed; a refused flush leaves its status in the last-status
    // word only.
    uint32_t run(const CpContext& cp, ParsedObject& record);
};
