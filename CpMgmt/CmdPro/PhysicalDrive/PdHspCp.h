// Command processor of the hot-spare command: checks each named drive
// against the controller's device list and configuration, which it reads
// itself, and makes or removes the spare with controller commands of its
// own. The RAID model gives only the block sizes that a dedicated spare
// must share with its arrays.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class Controller;
class PdHspParsedObject;
class PdListAndConfig;

class PdHspCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 when every drive was handled; else the result of the first drive
    // that failed (a firmware status, 12, 11, 9 or kFailed).
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

private:
    // The spare record for the drive whose information block is `info`;
    // 0 or the failure, already reported.
    static uint32_t makeSpareRecord(Controller* controller, PdListAndConfig& tables,
                                    PdHspParsedObject* request, const uint8_t* info, uint8_t* spare,
                                    int adapter);
};
