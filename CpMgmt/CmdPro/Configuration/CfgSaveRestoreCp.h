// Command processor of -CfgSave and -CfgRestore: the controller's
// configuration and properties written to a file, or such a file read back
// and applied. The file, its layout and its checks are the RAID model's; a
// file that fails them is refused before anything is sent.
//
// Results: save 0 or the failing status; restore 0 or kFailed.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/Configuration/CfgSaveRestoreParser.h"

class CfgSaveRestoreCp : public FramedCp<CfgSaveRestoreCp, CfgSaveRestorePo> {
public:
    // The processor reports a refresh that fails itself.
    static constexpr CpStartup kStartup = {"CfgSaveRestorePo *", AdapterFrom::Controller, CpNeeds::Manager,
                                           false};

    uint32_t run(const CpContext& cp, CfgSaveRestorePo& record);
};
