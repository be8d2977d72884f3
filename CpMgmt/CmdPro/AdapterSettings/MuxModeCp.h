// Command processor of the connector-mode commands: shows the mode of the
// chosen connectors, or gives them all one mode, written to the controller
// in one piece and used from the next restart of the host.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/MuxModeParser.h"

class MuxModeCp : public FramedCp<MuxModeCp, MuxModeParsedObject> {
public:
    static constexpr CpStartup kStartup = {"MuxModeParsedObject", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    // 0; kFailed for a refusal already reported (no connector, a connector
    // the adapter does not have, a mode it cannot take); or the firmware
    // status of a failed read or write.
    uint32_t run(const CpContext& cp, MuxModeParsedObject& mux);

    // "Internal" (1), "External" (2), "Auto" (3); null for any other mode.
    static const char* getModeName(uint32_t mode);
};
