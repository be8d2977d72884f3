// Background operations of virtual drives: the consistency check (-LDCC),
// the initialization (-LDInit) and the background initialization (-LDBI).
// One action word (start, abort, suspend, resume, the progress or its live
// display, or, for -LDBI, enable, disable and the setting), -force after a
// check's start, -full after an initialization's start, then the virtual
// drives and the adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdOperationParser : public LdObjectsParser {
public:
    explicit LdOperationParser(uint16_t commandId);

    // Null without exactly one action word the command takes, or without a
    // virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleFull(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint16_t operation = 0;  // the action word's token code; 0 before one is seen
    uint8_t full = 0;
    uint8_t force = 0;
};

class LdOperationParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`.
    LdOperationParsedObject(uint16_t commandId, List<unsigned char>* lds, uint16_t operation, uint8_t full,
                            uint8_t force, uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber), full(full), force(force), operation(operation) {}

    ParsedObject* clone() override;
    uint16_t getOperation() const { return operation; }
    uint8_t getFull() const { return full; }
    uint8_t getForce() const { return force; }

private:
    uint8_t full;
    uint8_t force;
    uint16_t operation;
};
