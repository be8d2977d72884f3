/*
 * Parses a command that takes nothing but an adapter selection. It derives from Parser directly
 * and tests no drive selection, so once the syntax check and the handlers succeed the records are
 * built at once.
 */
#include "parsers/VirtualDrive/LdPdInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

LdPdInfoParser::LdPdInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDPDINFO, "LDPDINFO"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* LdPdInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdPdInfoParsedObject>(TOKEN_LDPDINFO, adapter);
    });
}
