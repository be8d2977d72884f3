/*
 * Turns a bad-block table clear command into records, each made from the virtual drive numbers
 * gathered during the token walk and one adapter number.
 */
#include "parsers/VirtualDrive/LdBBMClearParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdBBMClearParser::LdBBMClearParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDBBMCLR, "LDBBMClr"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* LdBBMClearParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Tested after the walk, because the handlers run by processTokens are what fill the list.
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdBBMClearParsedObject>(getCommandId(), &ldNumbers, adapter);
    });
}

// Reuses the inherited constructor with this record's own values.
ParsedObject* LdBBMClearParsedObject::clone() {
    return vxNew<LdBBMClearParsedObject>(commandId, &ldNumbers, adapterNumber);
}
