// Cache flush (-AdpCacheFlush): the command word and the adapter selection,
// nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpCacheFlushParser : public Parser {
public:
    explicit AdpCacheFlushParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpCacheFlushParsedObject : public CopiedRecord<AdpCacheFlushParsedObject> {
public:
    AdpCacheFlushParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
