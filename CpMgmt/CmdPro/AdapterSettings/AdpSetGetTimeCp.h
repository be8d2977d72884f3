// Command processor of the controller's date and time: shows it, or sets
// the date and time the command line gave.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpTimeParser.h"

class AdpSetGetTimeCp : public FramedCp<AdpSetGetTimeCp, AdpTimeParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpTimeParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // 0, kFailed without a record, or the firmware status of the command.
    uint32_t run(const CpContext& cp, AdpTimeParsedObject& time);

    // One DCMD with mailbox 0 and the opcode's own length; its status.
    uint32_t sendDcmd(uint32_t opcode, void* buffer, CpController* cpController);
};
