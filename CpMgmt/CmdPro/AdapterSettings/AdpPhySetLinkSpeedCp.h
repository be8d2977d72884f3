// Command processor of the PHY link speed: checks the speed code against
// what the controller can do and sends the limit for one PHY.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpPhySetLinkSpeedCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0; kFailed for a speed refused here; or the firmware status of a
    // failed read or of the refused set.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Sends `opcode` without data, the PHY and the speed in mailbox bytes 0
    // and 1; the status of the command.
    uint32_t sendDcmd(uint32_t opcode, uint8_t phy, uint8_t speed, CpController* cpController);
};
