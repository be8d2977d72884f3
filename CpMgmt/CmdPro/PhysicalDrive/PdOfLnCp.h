// Command processor of Offline: the named drives leave their arrays' service in turn.
// The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"

class PdOfLnCp : public FramedCp<PdOfLnCp, PdOffLineParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdOffLineParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    uint32_t run(const CpContext& cp, PdOffLineParsedObject& record);
};
