/*
 * Parses the two spellings of the destroy command and the Force word into one record per adapter.
 * The handlers run inside processTokens and leave their findings in force and deleteWord, which
 * parse then copies into the records; both stay 0 when their word is absent.
 */
#include "parsers/PhysicalDrive/DestroyLockKeyParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

DestroyLockKeyParser::DestroyLockKeyParser() : Parser(0xFFFF) {
    makeSyntaxTemplate({{TOKEN_DESTROYSECURITYKEY, "DestroyLockKey"},
                        {TOKEN_DELETESECURITYKEY, "DeleteLockKey"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_DESTROYSECURITYKEY, makeCBFunctor2wRet(this, &DestroyLockKeyParser::parseCommandWord));
    addHandler(TOKEN_DELETESECURITYKEY, makeCBFunctor2wRet(this, &DestroyLockKeyParser::parseCommandWord));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &DestroyLockKeyParser::parseForce));
}

uint32_t DestroyLockKeyParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokens->get(index);
    // The flag is set for the delete word alone; the destroy word passes with the flag untouched,
    // and another code is refused before it is marked used.
    if (token->getCode() == TOKEN_DELETESECURITYKEY) deleteWord = 1;
    else if (token->getCode() != TOKEN_DESTROYSECURITYKEY) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t DestroyLockKeyParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens->get(index)->getCode() != TOKEN_FORCE) return kFailed;
    tokens->get(index)->setUsed(1);
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* DestroyLockKeyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The command id is fixed here, so code that handles the record must ask getDeleteWord to
        // tell the spellings apart.
        return vxNew<DestroyLockKeyParsedObject>(TOKEN_DESTROYSECURITYKEY, force, deleteWord, adapter);
    });
}
