/*
 * Turns the tokens of an AdpAllInfo command into records, after checking them against the template
 * set up in the constructor.
 */
#include "parsers/AdapterInfo/AdpAllInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpAllInfoParser::AdpAllInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPALLINFO, "AdpAllInfo"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_ADPALLINFO);
}

ArrayList<ParsedObject*>* AdpAllInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // buildRecords supplies the adapter number, so the lambda only has to create the matching
    // record type.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpAllInfoParsedObject>(getCommandId(), adapter);
    });
}
