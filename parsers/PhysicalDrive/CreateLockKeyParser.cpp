/*
 * Turns a create or verify security key command line into one LockKeyParsedObject per adapter. The
 * constructor ties words to handlers; parse checks the tokens against the template, lets
 * processTokens run the handlers, which fill the parser's fields, and then builds the records from
 * those fields. That order matters, because the record maker reads whatever the fields hold at
 * that moment. The key and pass phrase sit in both the parser and the records, and both
 * destructors wipe them.
 */
#include "parsers/PhysicalDrive/CreateLockKeyParser.h"

#include "cli/TokenCodes.h"
#include "core/SecretText.h"
#include "core/VxAlloc.h"

uint32_t takeOptionText(ArrayList<Token*>* tokens, unsigned char index, string* out) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    tokens->get(index)->setUsed(1);
    // The sum is an unsigned int, so index 255 gives 256 and fails here instead of wrapping round
    // to token 0.
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* value = tokens->get(static_cast<uint8_t>(index + 1u));
    if (value == nullptr) return kFailed;
    value->setUsed(1);
    // dynamic_cast gives null both for a missing value and for one that is not a string, so the
    // next test covers the two cases. On failure *out keeps its old text, though both words are
    // already marked used.
    auto* text = dynamic_cast<TokenValueStr*>(value->getValue());
    if (value->getCode() != TOKEN_ALPHANUM_CONSTANT || text == nullptr) return kFailed;
    *out = *text->getValue();
    return 0;
}

LockKeyParsedObject::LockKeyParsedObject(uint16_t commandId, const string& key, const string& passPhrase,
                                         const string& keyId, uint8_t useEkm, uint8_t adapterNumber,
                                         const string& currentKey, uint8_t currentIsPassPhrase)
    : CopiedRecord(commandId, adapterNumber),
      key(key),
      passPhrase(passPhrase),
      currentKey(currentKey),
      keyId(keyId),
      useEkm(useEkm),
      currentIsPassPhrase(currentIsPassPhrase) {}

LockKeyParsedObject::~LockKeyParsedObject() {
    wipeSecret(key);
    wipeSecret(passPhrase);
    wipeSecret(currentKey);
}

// Built with a code no token has: the command word has its own handler,
// which keeps which of the two commands was typed.
CreateLockKeyParser::CreateLockKeyParser() : Parser(0xFFFF) {
    makeSyntaxTemplate({{TOKEN_CREATESECURITYKEY, "CreateSecurityKey"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_CREATESECURITYKEY, makeCBFunctor2wRet(this, &CreateLockKeyParser::parseCommandWord));
    addHandler(TOKEN_VERIFYSECURITYKEY, makeCBFunctor2wRet(this, &CreateLockKeyParser::parseCommandWord));
    addHandler(TOKEN_SECURITYKEY, makeCBFunctor2wRet(this, &CreateLockKeyParser::parseKey));
    addHandler(TOKEN_PASSPHRASE, makeCBFunctor2wRet(this, &CreateLockKeyParser::parsePassPhrase));
    addHandler(TOKEN_KEYID, makeCBFunctor2wRet(this, &CreateLockKeyParser::parseKeyId));
    addHandler(TOKEN_USEEKMS, makeCBFunctor2wRet(this, &CreateLockKeyParser::parseUseEkm));
}

CreateLockKeyParser::~CreateLockKeyParser() {
    wipeSecret(key);
    wipeSecret(passPhrase);
}

uint32_t CreateLockKeyParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokens->get(index);
    if (token->getCode() != TOKEN_CREATESECURITYKEY && token->getCode() != TOKEN_VERIFYSECURITYKEY)
        return kFailed;
    // The typed word's code becomes the command id of the records, since the base class was given
    // 0xFFFF.
    command = token->getCode();
    token->setUsed(1);
    return 0;
}

uint32_t CreateLockKeyParser::parseKey(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &key);
}

uint32_t CreateLockKeyParser::parsePassPhrase(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &passPhrase);
}

uint32_t CreateLockKeyParser::parseKeyId(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &keyId);
}

uint32_t CreateLockKeyParser::parseUseEkm(ArrayList<Token*>* tokens, unsigned char index) {
    tokens->get(index)->setUsed(1);
    useEkm = 1;
    return 0;
}

ArrayList<ParsedObject*>* CreateLockKeyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // Neither command takes a current key, so the two fields for it get a single blank and 0.
        return vxNew<LockKeyParsedObject>(command, key, passPhrase, keyId, useEkm, adapter, " ", 0);
    });
}
