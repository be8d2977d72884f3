// The drive-count commands (-LDGetNum, -PDGetNum): the command word and the
// adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class ObjNumberParser : public Parser {
public:
    explicit ObjNumberParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class ObjNumberParsedObject : public CopiedRecord<ObjNumberParsedObject> {
public:
    ObjNumberParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
