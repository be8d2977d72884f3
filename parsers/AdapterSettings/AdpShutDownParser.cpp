/*
 * Turns a shutdown command into parsed objects that hold just the command code and an adapter
 * number. Template check, token processing and record building run in that order, and a failure in
 * either of the first two makes parse return null.
 */
#include "parsers/AdapterSettings/AdpShutDownParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

// The base's command-word handler takes the command word.
AdpShutDownParser::AdpShutDownParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPSHUTDOWN, "AdpShutDown"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* AdpShutDownParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords(
        [](uint8_t adapter) -> ParsedObject* { return vxNew<AdpShutDownParsedObject>(adapter); });
}

// The command code is a constant here; the id given to the parser plays no part in it.
AdpShutDownParsedObject::AdpShutDownParsedObject(uint8_t adapterNumber)
    : CopiedRecord(TOKEN_ADPSHUTDOWN, adapterNumber) {}
