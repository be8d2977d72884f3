/*
 * Parses commands that carry only an adapter selection. The records take the parser's own command
 * id, so one class can serve more than one command word without mixing up their records.
 */
#include "parsers/PhysicalDrive/PdListParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdListParser::PdListParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PDLIST, "PDLIST"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* PdListParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    const uint16_t id = getCommandId();
    return buildRecords(
        [id](uint8_t adapter) -> ParsedObject* { return vxNew<PdListParsedObject>(id, adapter); });
}
