// Command processor of the connector-mode commands: shows the mode of the
// chosen connectors, or gives them all one mode, written to the controller
// in one piece and used from the next restart of the host.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class MuxModeCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0; kFailed for a refusal already reported (no connector, a connector
    // the adapter does not have, a mode it cannot take); or the firmware
    // status of a failed read or write.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // "Internal" (1), "External" (2), "Auto" (3); null for any other mode.
    static const char* getModeName(uint32_t mode);
};
