// Base of every command processor: executes one command on one controller for
// one parsed-command record.
#pragma once

#include <cstdint>

#include "core/Result.h"

class CpController;
class ParsedObject;

class CommandProcessor {
public:
    // The enclosure id a parser stores for an enclosure given as "?".
    static constexpr uint16_t kEnclosureToResolve = 0xCCCC;

    CommandProcessor();
    virtual ~CommandProcessor();

    // 0 for success, kFailed for a failure already reported, a firmware
    // status, or (for the drive-count commands) a count.
    virtual uint32_t execute(CpController* cpController, ParsedObject* record) = 0;
    // False while the processor needs another pass.
    virtual bool isDone();

    // Whether a processor class serves `variant`: every class serves the one
    // variant, 0, that the registry asks for, kept in a list built on first use.
    static bool servesVariant(uint16_t variant);

    // Replaces an enclosure given as "?" by the controller's single
    // enclosure; any other id is left as it is. 0 on success.
    uint32_t resolveEnclosureId(CpController* cpController, uint16_t* enclosureId);
};
