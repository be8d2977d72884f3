// Command processor of the default power-saving policy of virtual drives
// (-LDSetPowerPolicy): checks that the controller saves power per virtual
// drive and which levels its manufacturing defaults allow, then writes the
// policy into the properties of each selected drive.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdPowerPolicyParser.h"

class LdPowerPolicyCp : public FramedCp<LdPowerPolicyCp, LdPowerPolicyParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdPowerPolicyParsedObject", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // 0; kFailed on a refusal or failure, which ends the command; the
    // firmware status of a failed property write, which lets the next drive
    // follow and stays the result.
    uint32_t run(const CpContext& cp, LdPowerPolicyParsedObject& record);
};
