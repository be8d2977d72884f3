// Command processor of replace missing: checks that the named row of the
// array has lost its drive and that the new drive's block size is that of
// the array's own drives, then has the firmware put the drive in the row
// (the firmware starts the rebuild on its own). It reads the device list and
// the configuration itself and sends its controller commands directly.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"
#include "core/ArrayList.h"

class PdReplaceMissingCp : public PdInfoCp {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
