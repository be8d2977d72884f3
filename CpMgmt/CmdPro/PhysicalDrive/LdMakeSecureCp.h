// Command processor of making virtual drives secure: each named virtual drive
// (or every one) is shown and made secure when the controller allows it. The
// result is that of the first drive refused or failed (a drive that does not
// exist counts as refused), so that a script learns when a drive it named was
// left unsecured; a failure of the firmware ends the command.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/LdMakeSecureParser.h"

class LdMakeSecureCp : public FramedCp<LdMakeSecureCp, LdMakeSecureParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdMakeSecureParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    uint32_t run(const CpContext& cp, LdMakeSecureParsedObject& record);
};
