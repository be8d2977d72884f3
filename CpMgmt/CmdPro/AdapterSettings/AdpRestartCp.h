// Command processor of the online controller restart, for a controller
// whose firmware says it can restart online.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "raid/CbxListFormats.h"

class AdpRestartCp : public CommandProcessor {
public:
    AdpRestartCp();

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the firmware status of the information read or of the
    // restart. A restart that succeeds prints nothing.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

private:
    uint8_t info[cbxctrlinfo::kLength];
};
