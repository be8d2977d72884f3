// Virtual-drive information (-LDInfo) and the discard of preserved cache
// (-DiscardPreservedCache), which share the drive selection (-L or -LALL)
// and the adapter selection; only the discard takes -force. One record per
// adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdInfoParser : public LdObjectsParser {
public:
    explicit LdInfoParser(uint16_t commandId);

    // Null when the line selects no virtual drive.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
};

class LdInfoParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`.
    LdInfoParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t force, uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber), force(force) {}

    ParsedObject* clone() override;
    uint8_t getForce() const { return force; }

private:
    uint8_t force;
};
