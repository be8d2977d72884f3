// The controller's BIOS options (-AdpBIOS): one option word per run, which
// shows the options or changes one of them.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpBiosParser : public Parser {
public:
    explicit AdpBiosParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word and the one option word anywhere after it.
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint16_t option = 0;  // token code of the option word; 0 when none was given
};

class AdpBiosParsedObject : public CopiedRecord<AdpBiosParsedObject> {
public:
    AdpBiosParsedObject(uint16_t commandId, uint16_t option, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), option(option) {}
    uint16_t getOption() const { return option; }

private:
    uint16_t option;
};
