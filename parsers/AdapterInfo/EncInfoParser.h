// The enclosure commands (-EncInfo, -EncStatus): the command word and the
// adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class EncInfoParser : public Parser {
public:
    explicit EncInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class EncInfoParsedObject : public CopiedRecord<EncInfoParsedObject> {
public:
    EncInfoParsedObject(uint16_t commandId, uint8_t adapterNumber) : CopiedRecord(commandId, adapterNumber) {}
};
