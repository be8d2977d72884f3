// The free-space information (-CfgFreeSpaceinfo): the command word and the
// adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class FreeSpaceInfoParser : public Parser {
public:
    explicit FreeSpaceInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class FreeSpaceInfoParsedObject : public CopiedRecord<FreeSpaceInfoParsedObject> {
public:
    FreeSpaceInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
