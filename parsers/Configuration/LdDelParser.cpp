/*
 * Gathers the virtual drive numbers and the force flag, then makes one deletion record per
 * adapter. The numbers sit in ldNumbers, inherited from LdObjectsParser, and are read only after
 * the handlers have run.
 */
#include "parsers/Configuration/LdDelParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdDelParser::LdDelParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_LDDEL, "LDDEL"}, {TOKEN_FORCE, "FORCE"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_CFGQUICKSTACKDEL);
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdDelParser::parseForce));
}

uint32_t LdDelParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    force = 1;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* LdDelParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // This test must stay ahead of the next line, which reads the first number and needs a list
    // that is not empty.
    if (ldNumbers.getCount() == 0) return nullptr;
    // Only the first entry is compared, so kAllLds counts as "all" only when it stands at the
    // front of the list.
    const uint8_t all = ldNumbers.get(0) == kAllLds ? 1 : 0;
    return buildRecords([this, all](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdDelParsedObject>(getCommandId(), &ldNumbers, all, force, adapter);
    });
}

ParsedObject* LdDelParsedObject::clone() {
    return vxNew<LdDelParsedObject>(commandId, &ldNumbers, all, force, adapterNumber);
}
