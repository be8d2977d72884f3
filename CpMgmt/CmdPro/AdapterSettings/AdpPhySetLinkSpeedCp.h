// Command processor of the PHY link speed: checks the speed code against
// what the controller can do and sends the limit for one PHY.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/PhySetLinkSpeedParser.h"

class AdpPhySetLinkSpeedCp : public FramedCp<AdpPhySetLinkSpeedCp, AdpPhySetLinkSpeedParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpPhySetLinkSpeedParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // 0; kFailed for a speed refused here; or the firmware status of a
    // failed read or of the refused set.
    uint32_t run(const CpContext& cp, AdpPhySetLinkSpeedParsedObject& link);

    // Sends `opcode` without data, the PHY and the speed in mailbox bytes 0
    // and 1; the status of the command.
    uint32_t sendDcmd(uint32_t opcode, uint8_t phy, uint8_t speed, CpController* cpController);
};
