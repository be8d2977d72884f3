// Command processor of the virtual-drive information: each selected virtual
// drive (or all of them, in ascending order) with its information text and
// its dedicated hot spares. A selected drive the configuration lacks is
// reported and skipped.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"

class LdInfoCp : public CommandProcessor {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    // 0 when the last selected drive was shown; kFailed when it did not
    // exist or on a failure already reported; the status of a failed spare
    // query.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;
};
