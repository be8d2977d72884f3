// Restarting the controller online (-AdpRestart): the command word and the
// adapter selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpRestartParser : public Parser {
public:
    explicit AdpRestartParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpRestartParsedObject : public CopiedRecord<AdpRestartParsedObject> {
public:
    explicit AdpRestartParsedObject(uint8_t adapterNumber);
};
