// Command processor of the boot drive: names a virtual drive or a JBOD drive
// as the drive the host boots from, clears it, or shows it.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class Adapter;
class AdpBootDriveParsedObject;
class RaidManager;

class AdpBootDriveCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the status of the step that failed.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

private:
    static uint32_t showBootDrive(RaidManager* manager, Adapter* adp, int adapter);
    static uint32_t changeBootVd(RaidManager* manager, Adapter* adp, AdpBootDriveParsedObject* request,
                                 int adapter);
    uint32_t changeBootPd(CpController* cpController, RaidManager* manager, Adapter* adp,
                          AdpBootDriveParsedObject* request, int adapter);
};
