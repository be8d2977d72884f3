// Command processor of the virtual-drive and drive listing: every virtual
// drive in ascending order with its information text and, span by span, the
// full description of its drives.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class LdPdInfoCp : public FramedCp<LdPdInfoCp> {
public:
    // The refresh is the processor's own: its failure is reported.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Manager, false};

    // 0, kFailed, or the status of the model query that failed.
    uint32_t run(const CpContext& cp, ParsedObject& record);
};
