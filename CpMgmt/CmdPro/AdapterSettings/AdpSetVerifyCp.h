// Command processor of the settings verification (-AdpSetVerify): compares
// a file of KEY=VALUE lines with the controller's OEM feature data,
// manufacturing defaults and manufacturing PCI identity, names every
// setting that differs, and changes nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpVerifyParser.h"
#include "raid/CbxListFormats.h"

class AdpSetVerifyCp : public FramedCp<AdpSetVerifyCp, AdpSetVerifyPo> {
public:
    AdpSetVerifyCp();

    static constexpr CpStartup kStartup = {"AdpSetVerifyPo *", AdapterFrom::Controller, CpNeeds::Controller,
                                           false};

    // The status of a failed read; otherwise what compareWithFile gives.
    uint32_t run(const CpContext& cp, AdpSetVerifyPo& verify);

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
