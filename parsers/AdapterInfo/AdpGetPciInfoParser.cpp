/*
 * Checks the tokens of an AdpGetPciInfo command and builds a record for each adapter that the
 * selection yields.
 */
#include "parsers/AdapterInfo/AdpGetPciInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

AdpGetPciInfoParser::AdpGetPciInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPGETPCIINFO, "AdpGetPciInfo"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_ADPGETPCIINFO);
}

ArrayList<ParsedObject*>* AdpGetPciInfoParser::parse(ArrayList<Token*>* tokens) {
    // The template check comes first, so processTokens works only on tokens that match it.
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpGetPciInfoParsedObject>(getCommandId(), adapter);
    });
}
