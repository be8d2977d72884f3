// Command processor of the drive counts: prints the number of virtual drives
// or of physical disks of the adapter and hands it back as the result, so
// that a script reads it from the exit code.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class ObjNumberCp : public FramedCp<ObjNumberCp> {
public:
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Manager, false};

    // The count, or kFailed; 0 for a command id it does not serve.
    uint32_t run(const CpContext& cp, ParsedObject& record);

    // One DCMD with mailbox (mbox0, 0, 0) and the opcode table's length,
    // through the controller of cpController; its status.
    uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, CpController* cpController);
};
