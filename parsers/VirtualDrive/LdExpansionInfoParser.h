// The expansion report (-getLdExpansionInfo): the virtual drives, then the
// adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdExpansionInfoParser : public LdObjectsParser {
public:
    explicit LdExpansionInfoParser(uint16_t commandId);

    // Null without a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdExpansionInfoParsedObject : public LdParsedObject {
public:
    using LdParsedObject::LdParsedObject;
    ParsedObject* clone() override;
};
