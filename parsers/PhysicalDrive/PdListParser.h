// Drive list (-PDList), and the preserved-cache list that takes the same
// form: the adapter selection only.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PdListParser : public Parser {
public:
    explicit PdListParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class PdListParsedObject : public CopiedRecord<PdListParsedObject> {
public:
    PdListParsedObject(uint16_t commandId, uint8_t adapterNumber) : CopiedRecord(commandId, adapterNumber) {}
};
