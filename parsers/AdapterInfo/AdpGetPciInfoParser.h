// The PCI information command (-AdpGetPciInfo): the command word and the
// adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpGetPciInfoParser : public Parser {
public:
    explicit AdpGetPciInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpGetPciInfoParsedObject : public CopiedRecord<AdpGetPciInfoParsedObject> {
public:
    AdpGetPciInfoParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber) {}
};
