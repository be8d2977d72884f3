// The firmware terminal log (-FwTermLog): one option word shows or clears
// the log, or switches whether the battery keeps it (on, off, off for this
// boot), or tells that setting.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

namespace termlog {
enum Option : uint8_t {
    kClear = 0,
    kDisplay = 1,
    kBatteryOn = 2,
    kBatteryOff = 3,
    kBatteryOffThisBoot = 4,
    kBatteryGet = 5,
    kNoOption = 15,
};
}  // namespace termlog

class AdpTTYLogParser : public Parser {
public:
    explicit AdpTTYLogParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // -Clear and the battery words.
    uint32_t handleOption(ArrayList<Token*>* tokens, unsigned char index);
    // -Dsply.
    uint32_t handleDisplay(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getOption() const { return option; }

private:
    uint32_t takeOption(ArrayList<Token*>* tokens, unsigned char index, uint8_t chosen);

    uint8_t option = termlog::kNoOption;
};

class AdpTTYLogPo : public CopiedRecord<AdpTTYLogPo> {
public:
    AdpTTYLogPo(uint16_t commandId, uint8_t option, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), option(option) {}
    uint8_t getOption() const { return option; }

private:
    uint8_t option;
};
