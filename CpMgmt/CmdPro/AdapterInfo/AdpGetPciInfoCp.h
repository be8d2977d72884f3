// Command processor of the PCI information: where the controller sits on the
// PCI bus, as its driver reports it.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "ctrl/Controller.h"

class AdpGetPciInfoCp : public FramedCp<AdpGetPciInfoCp> {
public:
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Record, CpNeeds::Controller, false};

    AdpGetPciInfoCp();

    // 0, or the failed query's status.
    uint32_t run(const CpContext& cp, ParsedObject& record);

private:
    uint8_t pciInfo[Controller::kPciInfoSize];
};
