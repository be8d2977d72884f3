/*
 * Turns either display command into records that add nothing to a command id and an adapter
 * number; with no option values to collect, parse() goes from the token checks straight to
 * building.
 */
#include "parsers/Configuration/CfgDsplyParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

CfgDsplyParser::CfgDsplyParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPCFGDISP, "CfgDsply"},
                        {TOKEN_QUICKSTACKDSPLY, "CfgQuickstackDsply"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    // Both words are registered because this one class serves both commands.
    addCommandWord(TOKEN_ADPCFGDISP);
    addCommandWord(TOKEN_QUICKSTACKDSPLY);
}

ArrayList<ParsedObject*>* CfgDsplyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<CfgDsplyParsedObject>(getCommandId(), adapter);
    });
}
