/*
 * Collects the new security key, the current one and their options, and hands them to the lock key
 * record. The handlers fill the fields during the token walk, and parse() reads them only after
 * the walk has succeeded. The parser keeps its key texts until it is destroyed, when they are
 * wiped.
 */
#include "parsers/PhysicalDrive/ReKeyParser.h"

#include "cli/TokenCodes.h"
#include "core/SecretText.h"
#include "core/VxAlloc.h"

ReKeyParser::ReKeyParser() : Parser(0xFFFF) {
    makeSyntaxTemplate({{TOKEN_CHANGESECURITYKEY, "ChangeSecurityKey"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_CHANGESECURITYKEY, makeCBFunctor2wRet(this, &ReKeyParser::parseCommandWord));
    addHandler(TOKEN_SECURITYKEY, makeCBFunctor2wRet(this, &ReKeyParser::parseKey));
    addHandler(TOKEN_PASSPHRASE, makeCBFunctor2wRet(this, &ReKeyParser::parsePassPhrase));
    addHandler(TOKEN_KEYID, makeCBFunctor2wRet(this, &ReKeyParser::parseKeyId));
    addHandler(TOKEN_USEEKMS, makeCBFunctor2wRet(this, &ReKeyParser::parseUseEkm));
    // Both old words fill the one currentKey field, so they share a handler that tells them apart
    // by token code.
    addHandler(TOKEN_OLDSECURITYKEY, makeCBFunctor2wRet(this, &ReKeyParser::parseCurrentKey));
    addHandler(TOKEN_OLDPASSPHRASE, makeCBFunctor2wRet(this, &ReKeyParser::parseCurrentKey));
}

// The key, the pass phrase and the current key are wiped before their strings are freed; the key
// ID is not treated as a secret.
ReKeyParser::~ReKeyParser() {
    wipeSecret(key);
    wipeSecret(passPhrase);
    wipeSecret(currentKey);
}

uint32_t ReKeyParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokens->get(index);
    if (token->getCode() != TOKEN_CHANGESECURITYKEY) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t ReKeyParser::parseKey(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &key);
}

uint32_t ReKeyParser::parsePassPhrase(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &passPhrase);
}

uint32_t ReKeyParser::parseKeyId(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &keyId);
}

// A bare switch: it uses up its own token and reads nothing after it.
uint32_t ReKeyParser::parseUseEkm(ArrayList<Token*>* tokens, unsigned char index) {
    tokens->get(index)->setUsed(1);
    useEkm = 1;
    return 0;
}

uint32_t ReKeyParser::parseCurrentKey(ArrayList<Token*>* tokens, unsigned char index) {
    // The flag travels with currentKey into the record, since the text alone does not show which
    // of the two words was given.
    if (tokens->get(index)->getCode() == TOKEN_OLDPASSPHRASE) currentIsPassPhrase = 1;
    return takeOptionText(tokens, index, &currentKey);
}

ArrayList<ParsedObject*>* ReKeyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LockKeyParsedObject>(TOKEN_CHANGESECURITYKEY, key, passPhrase, keyId, useEkm, adapter,
                                          currentKey, currentIsPassPhrase);
    });
}
