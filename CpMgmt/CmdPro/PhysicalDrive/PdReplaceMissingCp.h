// Command processor of replace missing: checks that the named row of the
// array has lost its drive and that the new drive's block size is that of
// the array's own drives, then has the firmware put the drive in the row
// (the firmware starts the rebuild on its own). It reads the device list and
// the configuration itself and sends its controller commands directly.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdReplaceMissingParser.h"

class PdReplaceMissingCp : public FramedCp<PdReplaceMissingCp, PdReplaceMissingParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdReplaceMissingParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // A record without a drive list is refused as a record of the wrong type.
    uint32_t precheck(const CpContext& cp, PdReplaceMissingParsedObject& record);
    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, PdReplaceMissingParsedObject& record);
};
