#include "parsers/AdapterInfo/AdpGetPciInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

AdpGetPciInfoParser::AdpGetPciInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPGETPCIINFO, "AdpGetPciInfo"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPGETPCIINFO, makeCBFunctor2wRet(this, &AdpGetPciInfoParser::handleCommandWord));
}

Parser* AdpGetPciInfoParser::create(unsigned short commandId) {
    return vxNew<AdpGetPciInfoParser>(commandId);
}

ArrayList<unsigned short>* AdpGetPciInfoParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPGETPCIINFO);
    return codes;
}

uint32_t AdpGetPciInfoParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || word->getCode() != TOKEN_ADPGETPCIINFO) return kFailed;
    word->setUsed(1);
    commandId = TOKEN_ADPGETPCIINFO;
    return 0;
}

ArrayList<ParsedObject*>* AdpGetPciInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpGetPciInfoParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* AdpGetPciInfoParsedObject::clone() {
    return vxNew<AdpGetPciInfoParsedObject>(commandId, adapterNumber);
}
