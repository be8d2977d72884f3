// Every virtual drive with its spans and drives (-LdPdInfo): the command word
// and the adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdPdInfoParser : public Parser {
public:
    explicit LdPdInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdPdInfoParsedObject : public CopiedRecord<LdPdInfoParsedObject> {
public:
    LdPdInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
