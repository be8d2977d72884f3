// Command processor of the PHY information: the device attached to one PHY,
// read from the controller's PHY table.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterInfo/PhyInfoParser.h"

class AdpPhyInfoCp : public FramedCp<AdpPhyInfoCp, AdpPhyInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpPhyInfoParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};
    static constexpr uint32_t kPhyTableSize = 264;

    AdpPhyInfoCp();

    // 0; kFailed for a PHY the table does not hold; or the status of the
    // failed table read.
    uint32_t run(const CpContext& cp, AdpPhyInfoParsedObject& record);

    // One read without mailbox values into `buffer`, as long as the opcode's
    // table row says; its status.
    uint32_t sendDcmd(uint32_t opcode, void* buffer, CpController* cpController);

    // The texts of an attached-device information word.
    static const char* deviceTypeText(uint32_t attachedDeviceInfo);
    static const char* linkSpeedText(uint32_t attachedDeviceInfo);

private:
    uint8_t phyTable[kPhyTableSize];
};
