// Command processor of the PHY error counters: the four link error counters
// of every PHY of the adapter, through the RAID model.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class AdpPhyErrorCtsCp : public FramedCp<AdpPhyErrorCtsCp> {
public:
    // The refresh is run's own: its failure ends the command with a message.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Manager, false};

    // 0 (also when a disabled PHY ends the listing); kFailed without the
    // RAID model; or the result of the PHY query that failed.
    uint32_t run(const CpContext& cp, ParsedObject& record);
};
