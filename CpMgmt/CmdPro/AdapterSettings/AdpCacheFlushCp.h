// Command processor of the cache flush: flushes the adapter's caches.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpCacheFlushCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 or kFailed; a refused flush leaves its status in the last-status
    // word only.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
