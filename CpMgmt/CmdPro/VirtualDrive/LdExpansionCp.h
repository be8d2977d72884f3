// Command processor of -LdExpansion: grows each selected virtual drive in
// place by a percentage of the free space behind it, array by array; unless
// -dontExpandArray, each array first grows to the size of its smallest
// drive. The growth itself is a reconstruction at the drive's own level over
// the same drives.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdExpansionParser.h"

class LdExpansionCp : public FramedCp<LdExpansionCp, LdExpansionParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdExpansionParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    // 0, kFailed or the status of the last failure; a controller that cannot
    // grow drives, or a percentage above 100, is a failure too.
    uint32_t run(const CpContext& cp, LdExpansionParsedObject& record);
};
