// The drive-count commands (-LDGetNum, -PDGetNum): the command word and the
// adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class ObjNumberParser : public Parser {
public:
    explicit ObjNumberParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
};

class ObjNumberParsedObject : public ParsedObject {
public:
    ObjNumberParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
