// The configuration display (-CfgDsply) and its SSD-cache form
// (-CfgQuickstackDsply): the command word and the adapter selection, one
// record per adapter; the record's command id chooses the display.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class CfgDsplyParser : public Parser {
public:
    explicit CfgDsplyParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class CfgDsplyParsedObject : public CopiedRecord<CfgDsplyParsedObject> {
public:
    CfgDsplyParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
