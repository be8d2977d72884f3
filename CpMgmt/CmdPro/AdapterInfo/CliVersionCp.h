// Command processor of the version report: the controller's product,
// serial number and versions (-Ctrl), the program's banner (-Cli), the
// driver's name and version (-Driver) or the model and firmware revision of
// every present drive (-Pd).
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "raid/CbxListFormats.h"

class CliVersionPo;

class CliVersionCp : public CommandProcessor {
public:
    CliVersionCp();

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // The chosen printer's result; the status of a failed controller
    // information read; kFailed without an option word, for -uEfi, or for
    // a record of another kind.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    uint32_t printControllerVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printCliVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printDriverVersion(CpController* cpController, CliVersionPo* record);
    uint32_t printPdVersions(CpController* cpController, CliVersionPo* record);

private:
    uint8_t info[cbxctrlinfo::kLength];
};
