#include "parsers/AdapterSettings/AdpRestartParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

// The base's command-word handler takes the command word.
AdpRestartParser::AdpRestartParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPRESTART, "AdpRestart"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

Parser* AdpRestartParser::create(unsigned short commandId) { return vxNew<AdpRestartParser>(commandId); }

ArrayList<unsigned short>* AdpRestartParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPRESTART);
    return codes;
}

ArrayList<ParsedObject*>* AdpRestartParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords(
        [](uint8_t adapter) -> ParsedObject* { return vxNew<AdpRestartParsedObject>(adapter); });
}

AdpRestartParsedObject::AdpRestartParsedObject(uint8_t adapterNumber)
    : ParsedObject(TOKEN_ADPRESTART, adapterNumber) {}

ParsedObject* AdpRestartParsedObject::clone() { return vxNew<AdpRestartParsedObject>(adapterNumber); }
