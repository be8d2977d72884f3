/*
 * Accepts the AdpAlILog command with its adapter selection and produces records that carry the
 * command code and an adapter number.
 */
#include "parsers/AdapterInfo/AdpAllInOneLogParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpAllInOneLogParser::AdpAllInOneLogParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPALILOG, "AdpAlILog"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_ADPALILOG);
}

ArrayList<ParsedObject*>* AdpAllInOneLogParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // Tokens that fail the template never reach this step; either failure gives the caller null.
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpAllInOneLogParsedObject>(getCommandId(), adapter);
    });
}
