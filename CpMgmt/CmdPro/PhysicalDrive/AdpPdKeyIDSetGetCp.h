// Command processor of the key ids: sets the controller's, or shows the
// controller's or each named drive's. The first drive that is missing or
// does not answer ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/AdPdKeyIDGetSetParser.h"

class AdpPdKeyIDSetGetCp : public FramedCp<AdpPdKeyIDSetGetCp, AdPdKeyIDGetSetParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdPdKeyIDGetSetParsedObject *", AdapterFrom::Record,
                                           CpNeeds::Adapter, true};

    uint32_t run(const CpContext& cp, AdPdKeyIDGetSetParsedObject& record);
};
