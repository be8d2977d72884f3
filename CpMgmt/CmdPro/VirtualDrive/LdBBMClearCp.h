// Command processor of the bad-block table clear (-LDBBMClr): empties the
// table of each selected virtual drive that has entries, on a controller
// that manages bad blocks of virtual drives.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdBBMClearParser.h"

class LdBBMClearCp : public FramedCp<LdBBMClearCp, LdBBMClearParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdBBMClearParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    // 0 when the last selected drive was cleared or had nothing to clear (and
    // when no virtual drive is configured); kFailed when it does not exist
    // or the controller lacks the feature; the firmware status of a failed
    // read or clear (a failed clear ends the command).
    uint32_t run(const CpContext& cp, LdBBMClearParsedObject& record);
};
