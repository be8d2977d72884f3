// Command processor of the BIOS options: reads the boot-drive block, shows
// the options or changes one byte of it, and writes the whole block back
// with its checksum.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpBiosParser.h"
#include "raid/CbxListFormats.h"

class AdpBiosCp : public FramedCp<AdpBiosCp, AdpBiosParsedObject> {
public:
    AdpBiosCp();

    static constexpr CpStartup kStartup = {"AdpBiosCp::process(): PoPtr...", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // 0, kFailed, or the firmware status of a failed information read.
    uint32_t run(const CpContext& cp, AdpBiosParsedObject& request);

    // Reads or writes the 64-byte block (a write gets its checksum first);
    // the firmware status.
    uint32_t sendDcmd(uint32_t opcode, uint8_t* block, CpController* cpController);

private:
    void display(int adapter) const;

    uint8_t bootDriveBlock[cbxbootdrive::kLength];
};
