// All-in-one report (-AdpAlILog): the command word and the adapter
// selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpAllInOneLogParser : public Parser {
public:
    explicit AdpAllInOneLogParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpAllInOneLogParsedObject : public CopiedRecord<AdpAllInOneLogParsedObject> {
public:
    AdpAllInOneLogParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
