// The link speed limit of one PHY (-PhySetLinkSpeed): -Phy with the PHY
// number, then the speed code, then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class PhySetLinkSpeedParser : public Parser {
public:
    explicit PhySetLinkSpeedParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handlePhy(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getPhy() const { return phy; }
    uint8_t getSpeed() const { return speed; }

private:
    uint8_t phy = 0;
    uint8_t speed = 0;
};

class AdpPhySetLinkSpeedParsedObject : public CopiedRecord<AdpPhySetLinkSpeedParsedObject> {
public:
    AdpPhySetLinkSpeedParsedObject(uint16_t commandId, uint8_t phy, uint8_t speed, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), phy(phy), speed(speed) {}
    uint8_t getPhy() const { return phy; }
    uint8_t getSpeed() const { return speed; }

private:
    uint8_t phy;
    uint8_t speed;
};
