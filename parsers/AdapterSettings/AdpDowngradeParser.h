// Changing the controller to its reduced mode at the next reboot
// (-AdpDowngrade): the command word and the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpDowngradeParser : public Parser {
public:
    explicit AdpDowngradeParser(uint16_t commandId);

    static Parser* create(unsigned short commandId);
    static ArrayList<unsigned short>* getSupportedCommands();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
};

class AdpDowngradeParsedObject : public ParsedObject {
public:
    AdpDowngradeParsedObject(uint16_t commandId, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber) {}
    ParsedObject* clone() override;
};
