// Command processor of the controller downgrade: asks the firmware to come
// up in its reduced mode at the next reboot.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class RaidManager;

class AdpDowngradeCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the firmware status of a refused downgrade.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

private:
    RaidManager* manager = nullptr;
};
