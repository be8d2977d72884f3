/*
 * Builds one record per adapter from the virtual drives that the base parser collects in
 * ldNumbers, and lets such a record clone itself.
 */
#include "parsers/PhysicalDrive/LdMakeSecureParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdMakeSecureParser::LdMakeSecureParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDMAKESECURE, "LDMakeSecure"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* LdMakeSecureParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Tested after the token walk, because the selection comes from the command line; an empty one
    // makes no records.
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdMakeSecureParsedObject>(getCommandId(), &ldNumbers, adapter);
    });
}

ParsedObject* LdMakeSecureParsedObject::clone() {
    return vxNew<LdMakeSecureParsedObject>(commandId, &ldNumbers, adapterNumber);
}
