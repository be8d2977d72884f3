// Patrol read (-AdpPR): exactly one option word right after the command word
// (a mode, SSDs in or out, start, stop, suspend, resume, a delay, a start
// time, the drives read at once, or the information), with the numbers it
// takes, then the adapter selection.
#pragma once

#include <cstdint>
#include <ctime>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpPrParser : public Parser {
public:
    // The value before a number is parsed.
    static constexpr uint16_t kNoValue = 255;
    // The widest delay in hours, and the most drives the controller's
    // one-byte field can read at once.
    static constexpr uint32_t kMaxDelayHours = 65535;
    static constexpr uint32_t kMaxConcurrentPds = 255;

    explicit AdpPrParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

    uint16_t getOption() const { return option; }
    uint16_t getValue() const { return value; }
    const tm* getStartTime() const { return &startTime; }

private:
    uint32_t takeValue(ArrayList<Token*>* tokens, unsigned char index, uint32_t max, const char* rangeText);

    uint16_t option = 0;
    uint16_t value = kNoValue;
    tm startTime{};
};

class AdpPrParsedObject : public ParsedObject {
public:
    // The start time is copied only when it has a year.
    AdpPrParsedObject(uint16_t commandId, uint16_t option, uint16_t value, const tm* startTime,
                      uint8_t adapterNumber);
    ParsedObject* clone() override;

    uint16_t getOption() const { return option; }
    uint16_t getValue() const { return value; }
    const tm* getStartTime() const { return &startTime; }

private:
    uint16_t option;
    uint16_t value;
    tm startTime{};
};
