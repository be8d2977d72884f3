// Command processor of the free-space information (-CfgFreeSpaceinfo): for
// every disk group and each of its spans, the free segments a new virtual
// drive could take, the capacity it would have on each and the span's
// total. Changes nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/Configuration/FreeSpaceInfoParser.h"

class FreeSpaceInfoCp : public FramedCp<FreeSpaceInfoCp, FreeSpaceInfoParsedObject> {
public:
    // The processor reports a refresh that fails itself.
    static constexpr CpStartup kStartup = {"FreeSpaceInfoParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // 0, kFailed, or the status of the refresh or of the disk-group list.
    uint32_t run(const CpContext& cp, FreeSpaceInfoParsedObject& record);
};
