// Command processor of the PCI information: where the controller sits on the
// PCI bus, as its driver reports it.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "ctrl/Controller.h"

class AdpGetPciInfoCp : public CommandProcessor {
public:
    AdpGetPciInfoCp();

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, or the failed query's status.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

private:
    uint8_t pciInfo[Controller::kPciInfoSize];
};
