// The full controller report (-AdpAllInfo): the command word and the
// adapter selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpAllInfoParser : public Parser {
public:
    explicit AdpAllInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpAllInfoParsedObject : public CopiedRecord<AdpAllInfoParsedObject> {
public:
    AdpAllInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
