// The full controller report (-AdpAllInfo): the command word and the
// adapter selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpAllInfoParser : public Parser {
public:
    explicit AdpAllInfoParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
};

class AdpAllInfoParsedObject : public ParsedObject {
public:
    AdpAllInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
