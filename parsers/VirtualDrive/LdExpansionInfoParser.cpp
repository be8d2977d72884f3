/*
 * Turns an expansion report command into records: the token walk gathers the virtual drive
 * numbers, and parse() then pairs that one selection with each adapter.
 */
#include "parsers/VirtualDrive/LdExpansionInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdExpansionInfoParser::LdExpansionInfoParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_GETLDEXPANSIONINFO, "LDExpansionInfo"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* LdExpansionInfoParser::parse(ArrayList<Token*>* tokens) {
    // The syntax check comes first, so a line it rejects never reaches the handlers.
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdExpansionInfoParsedObject>(getCommandId(), &ldNumbers, adapter);
    });
}

// Builds the copy from this record's own fields, so the parser is not needed any more.
ParsedObject* LdExpansionInfoParsedObject::clone() {
    return vxNew<LdExpansionInfoParsedObject>(commandId, &ldNumbers, adapterNumber);
}
