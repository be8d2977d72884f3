// Command processor of the virtual-drive information: each selected virtual
// drive (or all of them, in ascending order) with its information text and
// its dedicated hot spares. A selected drive the configuration lacks is
// reported and skipped.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdInfoParser.h"

class LdInfoCp : public FramedCp<LdInfoCp, LdInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdInfoParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // 0 when the last selected drive was shown; kFailed when it did not
    // exist or on a failure already reported; the status of a failed spare
    // query.
    uint32_t run(const CpContext& cp, LdInfoParsedObject& record);
};
