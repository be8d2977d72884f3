// The speed of the controller's host link (-PciSetLinkSpeed): the speed
// number, then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

// Carries the speed from handleCommandWord, which stores it, to parse, which puts it in the
// records.
class PciLinkSpeedParser : public Parser {
public:
    explicit PciLinkSpeedParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getSpeed() const { return speed; }

private:
    // Changes when handleCommandWord accepts a number; a refused one leaves the previous value.
    uint8_t speed = 0;
};

// One adapter's request; with several adapters selected, their records share the same speed.
class PciLinkSpeedParsedObject : public CopiedRecord<PciLinkSpeedParsedObject> {
public:
    PciLinkSpeedParsedObject(uint16_t commandId, uint8_t speed, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), speed(speed) {}
    uint8_t getSpeed() const { return speed; }

private:
    uint8_t speed;
};
