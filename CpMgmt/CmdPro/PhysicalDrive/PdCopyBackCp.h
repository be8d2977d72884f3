// Command processor of drive copyback: starts a copyback from the first
// named drive onto the second, or stops, suspends, resumes or shows the
// copyback of the one drive named.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdCopyBackParser.h"

class PdCopyBackCp : public FramedCp<PdCopyBackCp, PdCopyBackParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdCopyBackParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    // A start names two drives, everything else one: checked before the
    // controller is asked anything.
    uint32_t precheck(const CpContext& cp, PdCopyBackParsedObject& record);
    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, PdCopyBackParsedObject& record);

private:
    uint32_t displayProgress(const CpContext& cp, PdCopyBackParsedObject& record);
};
