/*
 * Turns a restart command into parsed objects that hold just the command code and an adapter
 * number. The tokens must match the syntax template and then get through processTokens; if either
 * step fails, parse returns null before buildRecords is reached.
 */
#include "parsers/AdapterSettings/AdpRestartParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

// The base's command-word handler takes the command word.
AdpRestartParser::AdpRestartParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPRESTART, "AdpRestart"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* AdpRestartParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords(
        [](uint8_t adapter) -> ParsedObject* { return vxNew<AdpRestartParsedObject>(adapter); });
}

// The command code is fixed here, so it doesn't follow the id the parser was constructed with.
AdpRestartParsedObject::AdpRestartParsedObject(uint8_t adapterNumber)
    : CopiedRecord(TOKEN_ADPRESTART, adapterNumber) {}
