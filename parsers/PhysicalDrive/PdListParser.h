// Drive list (-PDList), and the preserved-cache list that takes the same
// form: the adapter selection only.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PdListParser : public Parser {
public:
    explicit PdListParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class PdListParsedObject : public ParsedObject {
public:
    PdListParsedObject(uint16_t commandId, uint8_t adapterNumber) : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
