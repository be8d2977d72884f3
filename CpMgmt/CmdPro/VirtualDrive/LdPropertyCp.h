// Command processor of -LDGetProp and -LDSetProp: shows one property of each
// selected virtual drive, or changes it. A change edits the drive's held
// properties between beginUpdate and endUpdate, which sends them in one
// write; marking the drive consistent, lifting a cache block and disabling
// protection information are firmware commands of their own. Write back
// is checked against the battery and running reconstructions.
#pragma once

#include <cstdint>
#include <string>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdPropParser.h"

class LdPropertyCp : public FramedCp<LdPropertyCp, LdPropParsedObject> {
public:
    static constexpr CpStartup kStartup = {"ldPropPoPtr", AdapterFrom::Controller, CpNeeds::Adapter, false};

    // 0; kFailed (the reason printed); or the status of a check or change
    // that failed. A change that reaches every drive ends with the status
    // of the last drive's property write.
    uint32_t run(const CpContext& cp, LdPropParsedObject& record);
};
