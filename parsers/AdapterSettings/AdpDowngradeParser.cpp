/*
 * Reads the command that switches a controller's mode and builds records from the command id and
 * adapter number alone, as there is no other parsed state to pass; a failed check or handler
 * yields null instead.
 */
#include "parsers/AdapterSettings/AdpDowngradeParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpDowngradeParser::AdpDowngradeParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPDOWNGRADE, "AdpDowngrade"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_ADPDOWNGRADE);
}

ArrayList<ParsedObject*>* AdpDowngradeParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpDowngradeParsedObject>(getCommandId(), adapter);
    });
}
