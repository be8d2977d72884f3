// Command processor of drive rebuild: starts, stops, suspends or resumes the
// rebuild of each named drive, prints a progress line per drive, or shows
// the rebuild's live progress. A drive's failure is reported and the walk
// goes on; the first failure met is the command's result, so that a script
// sees it whichever drive it came from.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdRbldParser.h"

class PdRbldCp : public FramedCp<PdRbldCp, PdRebuildParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdRebuildParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, PdRebuildParsedObject& record);

private:
    uint32_t displayProgress(const CpContext& cp, PdRebuildParsedObject& record);
};
