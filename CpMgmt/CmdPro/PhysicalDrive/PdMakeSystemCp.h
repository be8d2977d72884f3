// Command processor of JBOD: the named drives are exposed to the host as they are, in turn.
// The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"

class PdMakeSystemCp : public FramedCp<PdMakeSystemCp, PdOffLineParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdOffLineParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    uint32_t run(const CpContext& cp, PdOffLineParsedObject& record);
};
