// Command processor of drive information: the full block of each named
// drive. Also the base of the replace-missing command's processor.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PhysicalDevice;

class PdInfoCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 also when some drives are not found; kFailed or the value of an
    // enclosure that cannot be resolved otherwise.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // The description, size-and-state and security texts of the drive.
    static void printDriveBlock(PhysicalDevice* pd);
};
