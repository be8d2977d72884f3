/*
 * Collects the drive selection and an optional force flag from a command line and packs them into
 * records. parse runs the syntax check, then the token handlers, and builds records only once both
 * have succeeded and at least one drive number is known.
 */
#include "parsers/VirtualDrive/LdInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdInfoParser::LdInfoParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDINFO, "LDInfo"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_FORCE, "force"}});
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdInfoParser::parseForce));
}

uint32_t LdInfoParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    // The flag is only ever raised, so repeating the word changes nothing.
    force = 1;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* LdInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The record carries the id this parser was constructed with, which is how a consumer
        // tells apart the commands that share the class.
        return vxNew<LdInfoParsedObject>(getCommandId(), &ldNumbers, force, adapter);
    });
}

ParsedObject* LdInfoParsedObject::clone() {
    return vxNew<LdInfoParsedObject>(commandId, &ldNumbers, force, adapterNumber);
}
