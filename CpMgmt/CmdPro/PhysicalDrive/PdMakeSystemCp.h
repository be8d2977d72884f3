// Command processor of JBOD: the named drives are exposed to the host as they are, in turn.
// The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PdMakeSystemCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
