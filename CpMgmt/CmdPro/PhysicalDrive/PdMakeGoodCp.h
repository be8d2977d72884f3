// Command processor of unconfigured good: the named drives in turn become
// free for new configurations. A JBOD drive, which the host may be using,
// needs the Force word. The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PdMakeGoodCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
