// Command processor of the consistency-check schedule: shows it, or sets
// its mode (with the virtual drives left out, a start and a delay riding
// along), its start time or its delay, each in one write of the schedule.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class Adapter;
class Controller;
class RaidManager;

class AdpCCSchedulingCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the firmware status of a refused write.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    uint32_t showScheduleInfo(CpController* cpController, ParsedObject* record);
    uint32_t setScheduleMode(CpController* cpController, ParsedObject* record);
    uint32_t setScheduleStartTime(CpController* cpController, ParsedObject* record);
    uint32_t setScheduleDelay(CpController* cpController, ParsedObject* record);

private:
    // The adapter of the controller through a refreshed RAID manager, with
    // the message of what failed; false then.
    static bool reachAdapter(CpController* cpController, int* adapterNumber, RaidManager** manager,
                             Adapter** adapter);
};
