// Command processor of the configuration display: a short controller header
// read straight from the firmware, then every disk group with its spans, the
// virtual drives on each span and the span's drives (-CfgDsply), or only the
// spans that carry an SSD cache volume (-CfgQuickstackDsply). Changes nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "core/ArrayList.h"
#include "parsers/Configuration/CfgDsplyParser.h"
#include "raid/CbxListFormats.h"

class DiskGroup;

class CfgDsplyCp : public FramedCp<CfgDsplyCp, CfgDsplyParsedObject> {
public:
    // The header, read straight from the firmware, comes before the RAID
    // manager is looked up, and the processor reports its own refresh.
    static constexpr CpStartup kStartup = {"CfgDsplyParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    CfgDsplyCp();

    // 0, kFailed, or the status of the model query that failed.
    uint32_t run(const CpContext& cp, CfgDsplyParsedObject& record);

    // The walk after the header, over the manager's disk groups: the full
    // display, or (ssdCacheOnly) the SSD cache spans alone. Numbers disk
    // groups and drives from 0 on every call.
    static uint32_t showDiskGroups(ArrayList<DiskGroup*>* groups, bool ssdCacheOnly);

private:
    uint32_t showHeader(CpController* cpController, uint8_t adapterNumber);

    uint8_t info[cbxctrlinfo::kLength];
};
