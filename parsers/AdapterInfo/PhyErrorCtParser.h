// The error counters of every PHY (-PhyErrorCounters): the command word and
// the adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PhyErrorCtParser : public Parser {
public:
    explicit PhyErrorCtParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
};

class PhyErrCtParsedObject : public ParsedObject {
public:
    PhyErrCtParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
