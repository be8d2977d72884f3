// Command processor of -getLdExpansionInfo: for each selected virtual drive
// and each array under it, whether the drive can grow in place, how much
// the array's free space would give it, and how much more the array's drives
// would give if the array grew to its smallest drive. Changes nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdExpansionInfoParser.h"

class LdExpansionInfoCp : public FramedCp<LdExpansionInfoCp, LdExpansionInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdExpansionInfoParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    // 0, kFailed or the status of the last failure (see the walk).
    uint32_t run(const CpContext& cp, LdExpansionInfoParsedObject& record);
};
