// The foreign-configuration command (-CfgForeign): one action (scan,
// display, preview, import or clear), an optional configuration index and
// an optional security key or pass phrase for drives locked with a foreign
// key. One record per adapter, each with the same choices.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class ForeignCfgParser : public Parser {
public:
    // The configuration index when none is given: all of them.
    static constexpr uint8_t kAllConfigs = 255;
    // What the key word was.
    static constexpr uint8_t kNoKey = 0;
    static constexpr uint8_t kPassPhrase = 1;
    static constexpr uint8_t kSecurityKey = 2;

    explicit ForeignCfgParser(uint16_t commandId);
    ~ForeignCfgParser() override;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseSecurityKey(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint16_t action = 0;
    uint8_t configIndex = kAllConfigs;
    string securityKey;
    uint8_t keyType = kNoKey;
};

class ForeignCfgParsedObject : public ParsedObject {
public:
    ForeignCfgParsedObject(uint16_t commandId, uint16_t action, uint8_t configIndex,
                           const string& securityKey, uint8_t keyType, uint8_t adapterNumber);
    // The key is overwritten before its memory goes back.
    ~ForeignCfgParsedObject() override;

    ParsedObject* clone() override;

    // The action's token code; 0 when none was given.
    uint16_t getAction() const { return action; }
    // 0 to 254, or ForeignCfgParser::kAllConfigs.
    uint8_t getConfigIndex() const { return configIndex; }
    // A copy of the key or pass phrase; empty when none was given.
    string getSecurityKey() const { return securityKey; }
    uint8_t getKeyType() const { return keyType; }

private:
    uint8_t keyType;
    uint16_t action;
    uint8_t configIndex;
    string securityKey;
};
