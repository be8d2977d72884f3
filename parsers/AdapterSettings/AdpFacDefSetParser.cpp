/*
 * Parses the factory-defaults command, which has no values of its own: once the syntax check and
 * token pass succeed, buildRecords gets a callback that pairs the command id with an adapter
 * number; otherwise the result is null.
 */
#include "parsers/AdapterSettings/AdpFacDefSetParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpFacDefSetParser::AdpFacDefSetParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPFACDEFSET, "AdpFacDefSet"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* AdpFacDefSetParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords(
        [this](uint8_t adapter) -> ParsedObject* { return vxNew<AdpFacDefSetPo>(getCommandId(), adapter); });
}
