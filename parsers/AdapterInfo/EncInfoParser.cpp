/*
 * Checks an enclosure command against its template, runs the token handlers and builds an
 * EncInfoParsedObject for each selected adapter.
 */
#include "parsers/AdapterInfo/EncInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

EncInfoParser::EncInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ENCINFO, "EncInfo"},
                        {TOKEN_ENCSTATUS, "EncStatus"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addCommandWord(TOKEN_ENCINFO);
    addCommandWord(TOKEN_ENCSTATUS);
}

ArrayList<ParsedObject*>* EncInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Both command words end in the same record type; the command id stored in it is what tells
    // them apart.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<EncInfoParsedObject>(getCommandId(), adapter);
    });
}
