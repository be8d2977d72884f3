// Make virtual drives secure (-LDMakeSecure -Lx,y|-LALL): the virtual
// drives, then the adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdMakeSecureParser : public LdObjectsParser {
public:
    explicit LdMakeSecureParser(uint16_t commandId);

    // Null without a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdMakeSecureParsedObject : public LdParsedObject {
public:
    using LdParsedObject::LdParsedObject;
    ParsedObject* clone() override;
};
