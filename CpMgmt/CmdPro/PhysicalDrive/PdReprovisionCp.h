// Command processor of instant secure erase. For each named drive: reprovision
// when the drive allows it, else an instant secure erase of a locked drive
// secured by a foreign key on a controller with drive security; either needs
// Force. A drive that allows neither is reported and the next one follows,
// but the command then fails: a script that disposes of drives must not read
// success when a drive was left unerased. A missing drive, a missing Force or
// a refusal of the firmware ends the command. The retired reprovision word is
// refused before anything is sent.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/PdReprovisionParser.h"

class PdReprovisionCp : public FramedCp<PdReprovisionCp, PdReprovisionParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PdReprovisionParsedObject *", AdapterFrom::Record,
                                           CpNeeds::Adapter, false};

    uint32_t precheck(const CpContext& cp, PdReprovisionParsedObject& record);
    uint32_t run(const CpContext& cp, PdReprovisionParsedObject& record);
};
