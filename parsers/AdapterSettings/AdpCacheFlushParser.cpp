/*
 * Turns a cache flush command line into records that carry just the command id and an adapter
 * number; the template check comes first, then the token handlers, and a failure in either returns
 * null before a record is built.
 */
#include "parsers/AdapterSettings/AdpCacheFlushParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpCacheFlushParser::AdpCacheFlushParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPCACHEFLUSH, "AdpCacheFlush"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_ADPCACHEFLUSH);
}

ArrayList<ParsedObject*>* AdpCacheFlushParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpCacheFlushParsedObject>(getCommandId(), adapter);
    });
}
