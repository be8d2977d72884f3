// Command processor of patrol read: carries out the record's one option on
// the adapter through its RAID model, or prints the patrol-read information.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpPrParser.h"

class Adapter;
class RaidManager;

class AdpPatrolReadCp : public FramedCp<AdpPatrolReadCp, AdpPrParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpPrParsedObject *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    // 0, kFailed, or the firmware status of the failing operation.
    uint32_t run(const CpContext& cp, AdpPrParsedObject& pr);

private:
    uint32_t setMode(Adapter* adapter, int adapterNumber, uint16_t option);
    uint32_t setOnSsd(Adapter* adapter, int adapterNumber, uint16_t option);
    uint32_t start(Adapter* adapter, int adapterNumber);
    uint32_t stop(Adapter* adapter, int adapterNumber);
    uint32_t suspendOrResume(Adapter* adapter, uint16_t option);
    uint32_t setDelay(Adapter* adapter, int adapterNumber, uint16_t hours);
    uint32_t showInfo(Adapter* adapter, RaidManager* manager, int adapterNumber);
    // Whether some online drive reports its patrol read suspended.
    bool suspendedOnADrive(RaidManager* manager);
};
