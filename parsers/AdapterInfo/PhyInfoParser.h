// The attached device of one PHY (-PhyInfo): -phy with the PHY number, then
// the adapter selection, one record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "parsers/AdapterInfo/AdpAllInfoParser.h"

class PhyInfoParser : public Parser {
public:
    explicit PhyInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handlePhyOption(ArrayList<Token*>* tokens, unsigned char index);

    uint32_t getPhyNumber() const { return phyNumber; }

private:
    uint32_t phyNumber = 0;  // the grammar makes -phy mandatory
};

// The PHY number is kept whole: a number past the PHY table is reported as
// invalid, never cut to another PHY that exists.
class AdpPhyInfoParsedObject : public AdpAllInfoParsedObject {
public:
    AdpPhyInfoParsedObject(uint16_t commandId, uint32_t phyNumber, uint8_t adapterNumber)
        : AdpAllInfoParsedObject(commandId, adapterNumber), phyNumber(phyNumber) {}
    ParsedObject* clone() override;
    uint32_t getPhyNumber() const { return phyNumber; }

private:
    uint32_t phyNumber;
};
