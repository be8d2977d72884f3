#include "parsers/AdapterSettings/AdpFacDefSetParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpFacDefSetParser::AdpFacDefSetParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPFACDEFSET, "AdpFacDefSet"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
}

Parser* AdpFacDefSetParser::create(unsigned short commandId) { return vxNew<AdpFacDefSetParser>(commandId); }

ArrayList<unsigned short>* AdpFacDefSetParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPFACDEFSET);
    return codes;
}

ArrayList<ParsedObject*>* AdpFacDefSetParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords(
        [this](uint8_t adapter) -> ParsedObject* { return vxNew<AdpFacDefSetPo>(getCommandId(), adapter); });
}

ParsedObject* AdpFacDefSetPo::clone() { return vxNew<AdpFacDefSetPo>(commandId, adapterNumber); }
