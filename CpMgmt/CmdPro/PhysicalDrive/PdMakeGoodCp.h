// Command processor of unconfigured good: the named drives in turn become
// free for new configurations. A JBOD drive, which the host may be using,
// needs the Force word. The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"

class PdMakeGoodCp : public FramedCp<PdMakeGoodCp, PdOffLineParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdOffLineParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    uint32_t run(const CpContext& cp, PdOffLineParsedObject& record);
};
