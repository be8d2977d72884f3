// Command processor of the controller's date and time: shows it, or sets
// the date and time the command line gave.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpSetGetTimeCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed without a record, or the firmware status of the command.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // One DCMD with mailbox 0 and the opcode's own length; its status.
    uint32_t sendDcmd(uint32_t opcode, void* buffer, CpController* cpController);
};
