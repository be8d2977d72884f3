// Every virtual drive with its spans and drives (-LdPdInfo): the command word
// and the adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdPdInfoParser : public Parser {
public:
    explicit LdPdInfoParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdPdInfoParsedObject : public ParsedObject {
public:
    LdPdInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
