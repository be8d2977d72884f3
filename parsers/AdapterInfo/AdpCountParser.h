// The controller-count command: no options of its own; the adapter options
// are accepted but select nothing, since the count covers every controller.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpCountParser : public Parser {
public:
    explicit AdpCountParser(uint16_t commandId);

    // Exactly one record, for no adapter, whatever the adapter list holds.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

// The count's record: no adapter, and no copies (the count needs none).
class AdpCountParsedObject : public ParsedObject {
public:
    explicit AdpCountParsedObject(uint16_t commandId) : ParsedObject(commandId, kNoAdapter) {}
    ParsedObject* clone() override { return nullptr; }
};
