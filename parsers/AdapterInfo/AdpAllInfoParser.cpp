#include "parsers/AdapterInfo/AdpAllInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpAllInfoParser::AdpAllInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPALLINFO, "AdpAllInfo"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPALLINFO, makeCBFunctor2wRet(this, &AdpAllInfoParser::handleCommandWord));
}

Parser* AdpAllInfoParser::create(unsigned short commandId) { return vxNew<AdpAllInfoParser>(commandId); }

ArrayList<unsigned short>* AdpAllInfoParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPALLINFO);
    return codes;
}

uint32_t AdpAllInfoParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPALLINFO) return kFailed;
    word->setUsed(1);
    commandId = TOKEN_ADPALLINFO;
    return 0;
}

ArrayList<ParsedObject*>* AdpAllInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpAllInfoParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* AdpAllInfoParsedObject::clone() {
    return vxNew<AdpAllInfoParsedObject>(commandId, adapterNumber);
}
