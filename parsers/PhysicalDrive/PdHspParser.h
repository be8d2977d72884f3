// The hot-spare command (-PDHSP): makes each named drive a global spare or
// one dedicated to chosen arrays (with enclosure affinity, revertible unless
// told otherwise), or takes the spare role away again.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/PdIdListObject.h"

class PdHspParsedObject : public ParsedObject {
public:
    // The spare record holds this many array references.
    static constexpr uint8_t kMaxArrays = 16;
    // The actions.
    static constexpr uint32_t kRemove = 0;
    static constexpr uint32_t kMake = 1;

    // Keeps its own copies of both lists (null counts as empty).
    PdHspParsedObject(uint16_t commandId, ArrayList<PdIdListObject*>* drives,
                      ArrayList<unsigned char>* arrays, uint8_t enclAffinity, uint8_t dedicated,
                      uint8_t revertible, uint32_t action, uint8_t adapterNumber);
    ~PdHspParsedObject() override;
    PdHspParsedObject(const PdHspParsedObject&) = delete;
    PdHspParsedObject& operator=(const PdHspParsedObject&) = delete;

    ParsedObject* clone() override;

    ArrayList<PdIdListObject*>* getPdList() { return &drives; }
    ArrayList<unsigned char>* getArrayList() { return &arrays; }
    uint8_t getEnclAffinity() const { return enclAffinity; }
    uint8_t getDedicated() const { return dedicated; }
    uint8_t getRevertible() const { return revertible; }
    uint32_t getAction() const { return action; }
    // False when a copy could not be made.
    bool isComplete() const { return complete; }

private:
    ArrayList<PdIdListObject*> drives;
    ArrayList<unsigned char> arrays;
    uint8_t enclAffinity;
    uint8_t dedicated;
    uint8_t revertible;
    uint32_t action;
    bool complete = true;
};

class PdHspParser : public Parser {
public:
    explicit PdHspParser(uint16_t commandId);
    ~PdHspParser() override;
    PdHspParser(const PdHspParser&) = delete;
    PdHspParser& operator=(const PdHspParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    // Several lists add up.
    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseEnclAffinity(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseNonRevertible(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDedicated(ArrayList<Token*>* tokens, unsigned char index);
    // The numbers after -Array: each an array's position in the
    // configuration, at most 255, and at most kMaxArrays of them.
    uint32_t parseArrayList(ArrayList<Token*>* tokens, unsigned char index);

private:
    ArrayList<PdIdListObject*> drives;
    ArrayList<unsigned char> arrays;
    uint8_t enclAffinity = 0;
    uint8_t dedicated = 0;
    uint8_t revertible = 1;
    uint32_t action = PdHspParsedObject::kMake;
};
