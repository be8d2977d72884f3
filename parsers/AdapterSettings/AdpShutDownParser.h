// Shutting the controller down in the firmware's sense (-AdpShutDown): the command
// word and the adapter selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpShutDownParser : public Parser {
public:
    explicit AdpShutDownParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpShutDownParsedObject : public CopiedRecord<AdpShutDownParsedObject> {
public:
    explicit AdpShutDownParsedObject(uint8_t adapterNumber);
};
