// Command processor of prepare for removal: each named drive, found through
// the RAID model, is prepared for removal (or the preparation is taken
// back); the first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class PdPrpForRmvCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
