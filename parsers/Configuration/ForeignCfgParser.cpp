/*
 * Collects the action, configuration index and key of a foreign-configuration line, then copies
 * the same choices into a record for each adapter. The handlers store what they read in the
 * parser's fields, so parse must run them before it builds records. The key is sensitive: the
 * parser and each record overwrite their own string on destruction, and the parser also does so
 * before taking a new key.
 */
#include "parsers/Configuration/ForeignCfgParser.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"

namespace {

// These are the same five codes that the constructor registers for parseAction. A new action has
// to be added in both places, or its handler would run and fail.
bool isAction(uint16_t code) {
    return code == TOKEN_SCAN || code == TOKEN_DISPLAY || code == TOKEN_PREVIEW || code == TOKEN_IMPORT ||
           code == TOKEN_CLEAR;
}

// Overwrites a secret's characters before its buffer goes back.
void wipe(string& text) {
    // Writing through a volatile reference keeps the compiler from dropping the stores as useless
    // just before the string is destroyed. An empty string runs no iterations.
    for (int32_t i = 0; i < text.length(); ++i) static_cast<volatile char&>(text[i]) = 0;
}

}  // namespace

ForeignCfgParser::ForeignCfgParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPFRNCFG, "CfgForeign"},
                        {TOKEN_SCAN, "Scan"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_PREVIEW, "Preview"},
                        {TOKEN_IMPORT, "Import"},
                        {TOKEN_CLEAR, "Clear"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    for (uint16_t code : {TOKEN_SCAN, TOKEN_DISPLAY, TOKEN_PREVIEW, TOKEN_IMPORT, TOKEN_CLEAR})
        addHandler(code, makeCBFunctor2wRet(this, &ForeignCfgParser::parseAction));
    for (uint16_t code : {TOKEN_SECURITYKEY, TOKEN_PASSPHRASE})
        addHandler(code, makeCBFunctor2wRet(this, &ForeignCfgParser::parseSecurityKey));
}

ForeignCfgParser::~ForeignCfgParser() { wipe(securityKey); }

// The action word, and the index that may follow it (all but Scan).
uint32_t ForeignCfgParser::parseAction(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || !isAction(word->getCode())) return kFailed;
    word->setUsed(1);
    action = word->getCode();
    // Scan returns before the next word is looked at, so configIndex keeps its default of
    // kAllConfigs.
    if (action == TOKEN_SCAN) return 0;
    // The adapter option has to follow: an action word that ends the line fails.
    if (index + 1 >= tokens->getCount()) return kFailed;
    Token* next = tokens->get(static_cast<uint8_t>(index + 1));
    // A word that is not a number means no index was typed. It stays unmarked for its own handler,
    // and configIndex stays 255; with a 2 after Import, the index becomes 2 and the number is
    // marked as used.
    if (next == nullptr || next->getCode() != TOKEN_NUMBER) return 0;
    auto* value = dynamic_cast<TokenValueInt*>(next->getValue());
    if (value == nullptr) return kFailed;
    configIndex = static_cast<uint8_t>(value->getValue() & 0xFF);
    next->setUsed(1);
    return 0;
}

uint32_t ForeignCfgParser::parseSecurityKey(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr) return kFailed;
    // Both words fill the same securityKey field, so keyType is the only thing that tells a pass
    // phrase from a security key. If both are on the line, the one handled last decides both
    // fields.
    if (word->getCode() == TOKEN_PASSPHRASE) keyType = kPassPhrase;
    else if (word->getCode() == TOKEN_SECURITYKEY) keyType = kSecurityKey;
    else return kFailed;
    word->setUsed(1);
    if (index + 1 >= tokens->getCount()) return kFailed;
    Token* text = tokens->get(static_cast<uint8_t>(index + 1));
    if (text == nullptr) return kFailed;
    text->setUsed(1);
    if (text->getCode() != TOKEN_ALPHANUM_CONSTANT) return kFailed;
    auto* value = dynamic_cast<TokenValueStr*>(text->getValue());
    if (value == nullptr) {
        printMessage(msg::kCastFailed, 0, "tokenValueStr");
        return kFailed;
    }
    // A second key word on the line would otherwise replace the first key without its characters
    // being overwritten.
    wipe(securityKey);
    securityKey = *value->getValue();
    return 0;
}

ArrayList<ParsedObject*>* ForeignCfgParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // No test for an action stands here, so a line without one still yields records, with action
    // 0. Code that uses them has to expect that value.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<ForeignCfgParsedObject>(getCommandId(), action, configIndex, securityKey, keyType,
                                             adapter);
    });
}

ForeignCfgParsedObject::ForeignCfgParsedObject(uint16_t commandId, uint16_t action, uint8_t configIndex,
                                               const string& securityKey, uint8_t keyType,
                                               uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      keyType(keyType),
      action(action),
      configIndex(configIndex),
      securityKey(securityKey) {}

ForeignCfgParsedObject::~ForeignCfgParsedObject() { wipe(securityKey); }

ParsedObject* ForeignCfgParsedObject::clone() {
    // The copy goes through the ordinary constructor, so it has its own securityKey member and its
    // destructor wipes that one too.
    return vxNew<ForeignCfgParsedObject>(commandId, action, configIndex, securityKey, keyType, adapterNumber);
}
