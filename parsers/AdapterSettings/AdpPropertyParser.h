// Showing and changing one controller-wide property (-AdpGetProp and
// -AdpSetProp): the property word, for a change the value it takes, and the
// adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpPropertyParser : public Parser {
public:
    // Stands for "not given" in maxFlushLines, secondValue and maxPdLatency.
    static constexpr uint8_t kNotGiven = 255;
    static constexpr uint32_t kNoValue = 0xFFFFFFFF;

    explicit AdpPropertyParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handlePropertyWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handlePercentSign(ArrayList<Token*>* tokens, unsigned char index);

private:
    // The words after the property word of a change; `index` is the
    // property word's. 0 or kFailed.
    uint32_t takeSetValue(ArrayList<Token*>* tokens, unsigned index);
    uint32_t takePerfModeOptions(ArrayList<Token*>* tokens, unsigned index);
    uint32_t takePowerSaveWindow(ArrayList<Token*>* tokens, unsigned index);

    uint16_t property = 255;
    uint32_t value = kNoValue;
    uint8_t maxFlushLines = kNotGiven;
    uint32_t secondValue = kNotGiven;
    uint8_t maxPdLatency = kNotGiven;
};

class AdpPropertyPo : public CopiedRecord<AdpPropertyPo> {
public:
    // Properties that several words share; every other property is the
    // token code of its word.
    static constexpr uint16_t kAlarm = 284;
    static constexpr uint16_t kNcq = 0x1050;
    static constexpr uint16_t kAutoEnhancedImport = 0x1051;

    AdpPropertyPo(uint16_t commandId, uint16_t property, uint32_t value, uint8_t maxFlushLines,
                  uint32_t secondValue, uint8_t maxPdLatency, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber),
          property(property),
          value(value),
          maxFlushLines(maxFlushLines),
          secondValue(secondValue),
          maxPdLatency(maxPdLatency) {}

    uint16_t getProperty() const { return property; }
    uint32_t getValue() const { return value; }
    uint8_t getMaxFlushLines() const { return maxFlushLines; }
    uint32_t getSecondValue() const { return secondValue; }
    uint8_t getMaxPdLatency() const { return maxPdLatency; }

private:
    uint16_t property;
    uint32_t value;
    uint8_t maxFlushLines;
    uint32_t secondValue;
    uint8_t maxPdLatency;
};
