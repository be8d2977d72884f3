// Command processor of the hot-spare command: checks each named drive
// against the controller's device list and configuration, which it reads
// itself, and makes or removes the spare with controller commands of its
// own. The RAID model gives only the block sizes that a dedicated spare
// must share with its arrays.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdHspParser.h"

class Controller;
class PdListAndConfig;

class PdHspCp : public FramedCp<PdHspCp, PdHspParsedObject> {
public:
    // The RAID manager is looked up only for a dedicated spare.
    static constexpr CpStartup kStartup = {"PdHspParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // 0 when every drive was handled; else the result of the first drive
    // that failed (a firmware status, 12, 11, 9 or kFailed).
    uint32_t run(const CpContext& cp, PdHspParsedObject& record);

private:
    // The spare record for the drive whose information block is `info`;
    // 0 or the failure, already reported.
    static uint32_t makeSpareRecord(Controller* controller, PdListAndConfig& tables,
                                    PdHspParsedObject* request, const uint8_t* info, uint8_t* spare,
                                    int adapter);
};
