// The bad-block table clear (-LDBBMClr): the virtual drives, then the
// adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdBBMClearParser : public LdObjectsParser {
public:
    explicit LdBBMClearParser(uint16_t commandId);

    // Null without a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdBBMClearParsedObject : public LdParsedObject {
public:
    using LdParsedObject::LdParsedObject;
    ParsedObject* clone() override;
};
