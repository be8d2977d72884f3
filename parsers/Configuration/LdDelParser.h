// Deletion of virtual drives: ordinary ones (-CfgLdDel, which alone takes
// -Force) and SSD cache volumes (-CfgQuickstackDel), chosen by -L numbers or
// -LALL. One record per adapter; the record's command id chooses the rules.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdDelParser : public LdObjectsParser {
public:
    explicit LdDelParser(uint16_t commandId);

    // Null when the line selects no virtual drive.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
};

class LdDelParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`; `all` is set when the first number is
    // kAllLds.
    LdDelParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t all, uint8_t force,
                      uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber), all(all), force(force) {}

    ParsedObject* clone() override;
    uint8_t getAll() const { return all; }
    uint8_t getForce() const { return force; }

private:
    uint8_t all;
    uint8_t force;
};
