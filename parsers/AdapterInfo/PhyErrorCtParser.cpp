/*
 * Parses the PHY error counter command into one record per selected adapter, returning null when
 * the grammar check or a handler fails.
 */
#include "parsers/AdapterInfo/PhyErrorCtParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PhyErrorCtParser::PhyErrorCtParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PHYERRORCOUNTERS, "PhyErrorCount"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_PHYERRORCOUNTERS);
}

ArrayList<ParsedObject*>* PhyErrorCtParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Runs after processTokens because the adapter selection comes from the tokens.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<PhyErrCtParsedObject>(getCommandId(), adapter);
    });
}
