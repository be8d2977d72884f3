// Command processor of the factory defaults: one firmware command on the
// adapter; the controller takes them on at its next start.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpFacDefSetCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // The firmware status, or kFailed without a record.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
