// The configuration clear (-CfgClr [-Force]): one record per adapter, each
// with the same force flag.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class CfgClrParser : public Parser {
public:
    explicit CfgClrParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
};

class AdpCfgClrParsedObject : public CopiedRecord<AdpCfgClrParsedObject> {
public:
    AdpCfgClrParsedObject(uint16_t commandId, uint8_t force, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), force(force) {}

    // 1 when the clear is forced past an SSD cache that still holds data.
    uint8_t getForce() const { return force; }

private:
    uint8_t force;
};
