// Command processor of the controller's automatic rebuild: shows the
// setting, or enables or disables it in the controller's properties.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpAutoRbldCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 or kFailed.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
