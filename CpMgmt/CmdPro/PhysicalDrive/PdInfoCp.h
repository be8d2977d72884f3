// Command processor of drive information: the full block of each named
// drive.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdInfoParser.h"

class PhysicalDevice;

class PdInfoCp : public FramedCp<PdInfoCp, PdInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdInfoParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           false};

    // 0 also when some drives are not found; kFailed or the value of an
    // enclosure that cannot be resolved otherwise.
    uint32_t run(const CpContext& cp, PdInfoParsedObject& record);

    // The description, size-and-state and security texts of the drive.
    static void printDriveBlock(PhysicalDevice* pd);
};
