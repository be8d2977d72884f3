// Command processor of the host (PCI) link speed: checks the speed against
// what the controller accepts and sends it; the controller uses it from the
// next restart of the host.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class PciLinkSpeedCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // The firmware status of the set (0, or the reboot-needed status when
    // the controller took it); 0 without a command when the link already
    // runs at that speed. The refusals before the set say nothing: kFailed
    // when the speed cannot be set at all, 1 for a speed above the highest,
    // or the status of a failed read of the controller information.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
