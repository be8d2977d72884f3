// Command processor of the virtual-drive and drive listing: every virtual
// drive in ascending order with its information text and, span by span, the
// full description of its drives.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class LdPdInfoCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the status of the model query that failed.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
