// The controller self-diagnostic (-AdpDiag): an optional run time in seconds
// right after the command word, then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpDiagParser : public Parser {
public:
    static constexpr uint32_t kDefaultSeconds = 20;

    explicit AdpDiagParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

    uint32_t getSeconds() const { return seconds; }

private:
    uint32_t seconds = kDefaultSeconds;
};

class AdpDiagParsedObject : public CopiedRecord<AdpDiagParsedObject> {
public:
    AdpDiagParsedObject(uint16_t commandId, uint32_t seconds, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), seconds(seconds) {}
    uint32_t getSeconds() const { return seconds; }

private:
    uint32_t seconds;
};
