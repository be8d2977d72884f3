// Command processor of drive clear: starts or stops the clear of each named
// drive, prints a progress line per drive, or shows the clear's live
// progress. The first drive that fails ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdClearParser.h"

class PdClrCp : public FramedCp<PdClrCp, PdClrParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdClrParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, PdClrParsedObject& record);

private:
    uint32_t displayProgress(const CpContext& cp, PdClrParsedObject& record);
};
