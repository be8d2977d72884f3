// Command processor of the version report: the controller's product,
// serial number and versions (-Ctrl), the program's banner (-Cli), the
// driver's name and version (-Driver) or the model and firmware revision of
// every present drive (-Pd).
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterInfo/CliVersionParser.h"
#include "raid/CbxListFormats.h"

class CliVersionCp : public FramedCp<CliVersionCp, CliVersionPo> {
public:
    static constexpr CpStartup kStartup = {"CliVersionPo *", AdapterFrom::Controller, CpNeeds::Controller,
                                           false};

    CliVersionCp();

    // The chosen printer's result; the status of a failed controller
    // information read; kFailed without an option word, for -uEfi, or for
    // a record of another kind.
    uint32_t run(const CpContext& cp, CliVersionPo& record);

    uint32_t printControllerVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printCliVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printDriverVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printPdVersions(CpController* cpController, CliVersionPo* record);

private:
    uint8_t info[cbxctrlinfo::kLength];
};
