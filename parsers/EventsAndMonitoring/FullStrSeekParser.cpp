/*
 * Accepts the seek test's command line and makes a bare record per adapter. It adds no handlers or
 * fields of its own, so the adapter number is all that varies between records.
 */
#include "parsers/EventsAndMonitoring/FullStrSeekParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

FullStrSeekParser::FullStrSeekParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_FULLSTRSEEKTEST, "FullStrSeekTest"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* FullStrSeekParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([](uint8_t adapter) -> ParsedObject* {
        return vxNew<FullStrSeekParsedObject>(TOKEN_FULLSTRSEEKTEST, adapter);
    });
}
