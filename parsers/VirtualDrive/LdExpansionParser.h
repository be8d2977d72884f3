// Growing virtual drives in place (-LdExpansion): -p and the percentage
// right after the command word, then -dontExpandArray when the arrays stay
// as they are, the virtual drives and the adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdExpansionParser : public LdObjectsParser {
public:
    explicit LdExpansionParser(uint16_t commandId);

    // Null without a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word, -p with its number (which must fit a byte) and an
    // optional -dontExpandArray right after it.
    uint32_t parseExpansionOptions(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t expansionPercent = 0;
    uint8_t dontExpandArray = 0;
};

class LdExpansionParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`.
    LdExpansionParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t expansionPercent,
                            uint8_t dontExpandArray, uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber),
          expansionPercent(expansionPercent),
          dontExpandArray(dontExpandArray) {}

    ParsedObject* clone() override;
    uint8_t getExpansionPercent() const { return expansionPercent; }
    uint8_t getDontExpandArray() const { return dontExpandArray; }

private:
    uint8_t expansionPercent;
    uint8_t dontExpandArray;
};
