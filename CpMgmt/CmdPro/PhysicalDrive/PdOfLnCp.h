// Command processor of Offline: the named drives leave their arrays' service in turn.
// The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PdOfLnCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
