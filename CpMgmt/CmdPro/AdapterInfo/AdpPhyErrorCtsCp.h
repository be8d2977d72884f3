// Command processor of the PHY error counters: the four link error counters
// of every PHY of the adapter, through the RAID model.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpPhyErrorCtsCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 (also when a disabled PHY ends the listing); kFailed without the
    // RAID model; or the result of the PHY query that failed.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
