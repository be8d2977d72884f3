// The error counters of every PHY (-PhyErrorCounters): the command word and
// the adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PhyErrorCtParser : public Parser {
public:
    explicit PhyErrorCtParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class PhyErrCtParsedObject : public CopiedRecord<PhyErrCtParsedObject> {
public:
    PhyErrCtParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
