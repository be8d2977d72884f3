// Command processor of the settings verification (-AdpSetVerify): compares
// a file of KEY=VALUE lines with the controller's OEM feature data,
// manufacturing defaults and manufacturing PCI identity, names every
// setting that differs, and changes nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "raid/CbxListFormats.h"

class AdpSetVerifyPo;

class AdpSetVerifyCp : public CommandProcessor {
public:
    AdpSetVerifyCp();

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // The status of a failed read; otherwise what compareWithFile gives.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // 0 when no line differs; kFailed when one does or the file cannot be
    // opened or read. validLength is the defaults' (0 counts as 64).
    uint32_t compareWithFile(AdpSetVerifyPo* record, uint32_t validLength);

    // Removes white space at both ends, in place.
    static void trim(char* text);

private:
    uint8_t mfgDefaults[cbxmfgdefaults::kLength];
    uint8_t mfgPciData[cbxmfgpcidata::kLength];
    uint8_t oemInfo[cbxoeminfo::kLength];
};
