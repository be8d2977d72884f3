// Command processor of prepare for removal: each named drive, found through
// the RAID model, is prepared for removal (or the preparation is taken
// back); the first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdPrpRmvParser.h"

class PdPrpForRmvCp : public FramedCp<PdPrpForRmvCp, PdPrpRmvParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdPrpRmvParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    // A record without a drive list is refused as a record of the wrong type.
    uint32_t precheck(const CpContext& cp, PdPrpRmvParsedObject& record);
    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, PdPrpRmvParsedObject& record);
};
