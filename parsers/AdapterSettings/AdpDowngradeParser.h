// Changing the controller to its reduced mode at the next reboot
// (-AdpDowngrade): the command word and the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpDowngradeParser : public Parser {
public:
    explicit AdpDowngradeParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpDowngradeParsedObject : public CopiedRecord<AdpDowngradeParsedObject> {
public:
    AdpDowngradeParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
