// Command processor of online, mark missing and locate, each acting on the
// named drives in turn and stopping at the first that fails; and of the
// report of the array rows whose drive is missing.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PdOnLineParsedObject;

class PdOnLnCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // The missing rows of the controller's arrays: 0, or kFailed when the
    // configuration cannot be read (nothing is printed then).
    uint32_t listMissingDrives(CpController* cpController, PdOnLineParsedObject* record);

private:
    // One controller command; the firmware status (kFailed without a controller).
    static uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                             CpController* cpController, uint32_t length);
};
