/*
 * Parses the two drive-count commands in three steps: grammar check, token handlers, then an
 * ObjNumberParsedObject for each selected adapter.
 */
#include "parsers/AdapterInfo/ObjNumberParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

ObjNumberParser::ObjNumberParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDNUMBER, "LDGetNum"},
                        {TOKEN_PDNUMBER, "PDGetNum"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addCommandWord(TOKEN_LDNUMBER);
    addCommandWord(TOKEN_PDNUMBER);
}

ArrayList<ParsedObject*>* ObjNumberParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // The record holds no count, just the command id, which separates the two commands, and the
    // adapter number.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<ObjNumberParsedObject>(getCommandId(), adapter);
    });
}
