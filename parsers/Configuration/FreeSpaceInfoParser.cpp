/*
 * Makes one record per adapter that holds nothing beyond the command id and adapter number; with
 * no handlers of its own, the class leaves all word handling to Parser.
 */
#include "parsers/Configuration/FreeSpaceInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

FreeSpaceInfoParser::FreeSpaceInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPFREESPACEINFO, "ADPFREESPACEINFO"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* FreeSpaceInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<FreeSpaceInfoParsedObject>(getCommandId(), adapter);
    });
}
