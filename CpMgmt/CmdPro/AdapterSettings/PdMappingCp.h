// Command processor of direct drive mapping: shows the setting, or switches
// it on or off in the controller's manufacturing defaults (read, one byte
// changed, written back whole; used from the next restart of the host).
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class PdMappingCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, or kFailed for a failure already reported.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
