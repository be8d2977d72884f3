// Command processor of the host (PCI) link speed: checks the speed against
// what the controller accepts and sends it; the controller uses it from the
// next restart of the host.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/PciLinkSpeedParser.h"

class PciLinkSpeedCp : public FramedCp<PciLinkSpeedCp, PciLinkSpeedParsedObject> {
public:
    static constexpr CpStartup kStartup = {"PciLinkSpeedParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // The firmware status of the set (0, or the reboot-needed status when
    // the controller took it); 0 without a command when the link already
    // runs at that speed. The refusals before the set say nothing: kFailed
    // when the speed cannot be set at all, 1 for a speed above the highest,
    // or the status of a failed read of the controller information.
    uint32_t run(const CpContext& cp, PciLinkSpeedParsedObject& link);
};
