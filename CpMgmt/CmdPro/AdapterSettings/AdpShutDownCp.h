// Command processor of the controller shutdown: the firmware holds its
// background operations, flushes the caches and closes the configuration
// as consistent.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpShutDownCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the firmware status of a refused shutdown.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
