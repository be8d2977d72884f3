// Command processor of online, mark missing and locate, each acting on the
// named drives in turn and stopping at the first that fails; and of the
// report of the array rows whose drive is missing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdOnLnParser.h"

class PdOnLnCp : public FramedCp<PdOnLnCp, PdOnLineParsedObject> {
public:
    // The missing-drive report reads the configuration itself: the RAID
    // manager is looked up only for the drive walk.
    static constexpr CpStartup kStartup = {"PdOnLineParsedObject *", AdapterFrom::Record, CpNeeds::Controller,
                                           false};

    uint32_t run(const CpContext& cp, PdOnLineParsedObject& record);

    // The missing rows of the controller's arrays: 0, or kFailed when the
    // configuration cannot be read (nothing is printed then).
    uint32_t listMissingDrives(CpController* cpController, PdOnLineParsedObject* record);

private:
    // One controller command; the firmware status (kFailed without a controller).
    static uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                             CpController* cpController, uint32_t length);
};
