// Command processor of the BIOS options: reads the boot-drive block, shows
// the options or changes one byte of it, and writes the whole block back
// with its checksum.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "raid/CbxListFormats.h"

class AdpBiosCp : public CommandProcessor {
public:
    AdpBiosCp();

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the firmware status of a failed information read.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Reads or writes the 64-byte block (a write gets its checksum first);
    // the firmware status.
    uint32_t sendDcmd(uint32_t opcode, uint8_t* block, CpController* cpController);

private:
    void display(int adapter) const;

    uint8_t bootDriveBlock[cbxbootdrive::kLength];
};
