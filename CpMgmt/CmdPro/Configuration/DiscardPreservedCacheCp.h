// Command processor of -DiscardPreservedCache: drops the preserved cache of
// the chosen virtual drives and deletes those of them that are offline,
// which needs -force. A drive blocked because its SSD cache volume is
// offline gets its block lifted instead, and keeps its cache.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdInfoParser.h"

class DiscardPreservedCacheCp : public FramedCp<DiscardPreservedCacheCp, LdInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"DiscardPreservedCacheParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    uint32_t run(const CpContext& cp, LdInfoParsedObject& record);
};
