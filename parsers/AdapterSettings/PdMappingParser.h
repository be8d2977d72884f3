// Direct drive mapping (-DirectPdMapping): one of -Enbl, -Dsbl or -Dsply,
// then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PdMappingParser : public Parser {
public:
    explicit PdMappingParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleOption(ArrayList<Token*>* tokens, unsigned char index);

    // The option word's token code; 0 until one is seen.
    uint16_t getOption() const { return option; }

private:
    uint16_t option = 0;
};

class PdMappingParsedObject : public CopiedRecord<PdMappingParsedObject> {
public:
    PdMappingParsedObject(uint16_t commandId, uint16_t option, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), option(option) {}
    uint16_t getOption() const { return option; }

private:
    uint16_t option;
};
