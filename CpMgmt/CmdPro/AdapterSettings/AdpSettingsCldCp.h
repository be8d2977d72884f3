// Command processor of the settings file (-AdpSettings): on a controller of
// the OEM edition it reads the manufacturing defaults, applies a file of
// KEY=value lines to them and writes the block back with one command. A file
// is applied whole or not at all: a refused value, or a file that cannot be
// read to its end, sends nothing.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpSettingsParser.h"
#include "raid/CbxListFormats.h"

class AdpSettingsCldCp : public FramedCp<AdpSettingsCldCp, AdpSettingsPo> {
public:
    // The OEM id of the edition the command serves.
    static constexpr uint32_t kSettingsOemId = 8;
    // The result of a file with a refused value.
    static constexpr uint32_t kInvalidValue = 3;

    AdpSettingsCldCp();

    static constexpr CpStartup kStartup = {"AdpSettingsPo *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           false};

    // kFailed for another edition, for -Write and for a file that cannot be
    // opened or read; otherwise what applySettingsFile gives.
    uint32_t run(const CpContext& cp, AdpSettingsPo& settings);
    // Logs the start of the command before the controller is looked at.
    uint32_t precheck(const CpContext& cp, AdpSettingsPo& settings);

    // 0 once the block is written; the status of a failed read or write;
    // kInvalidValue for a refused value.
    uint32_t applySettingsFile(CpController* cpController, AdpSettingsPo* record);

    // 0 and the address in *out, or 1 when the text is no SAS address.
    static uint32_t parseSasAddress(const char* text, uint64_t* out);
    static void trimTrailing(char* text);

private:
    uint8_t mfgDefaults[cbxmfgdefaults::kLength];
};
