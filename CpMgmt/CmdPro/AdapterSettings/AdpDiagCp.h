// Command processor of the self-diagnostic: runs it on the adapter for the
// record's seconds (at most 180: longer runs can cost the driver its
// connection) and waits for the firmware's answer.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class AdpDiagCp : public CommandProcessor {
public:
    static constexpr uint32_t kMaxSeconds = 180;

    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0, kFailed, or the diagnostic's firmware status.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
