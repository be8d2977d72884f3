#include "parsers/AdapterSettings/AdpDowngradeParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpDowngradeParser::AdpDowngradeParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPDOWNGRADE, "AdpDowngrade"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPDOWNGRADE, makeCBFunctor2wRet(this, &AdpDowngradeParser::handleCommandWord));
}

Parser* AdpDowngradeParser::create(unsigned short commandId) { return vxNew<AdpDowngradeParser>(commandId); }

ArrayList<unsigned short>* AdpDowngradeParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPDOWNGRADE);
    return codes;
}

uint32_t AdpDowngradeParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPDOWNGRADE) return kFailed;
    word->setUsed(1);
    commandId = TOKEN_ADPDOWNGRADE;
    return 0;
}

ArrayList<ParsedObject*>* AdpDowngradeParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpDowngradeParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* AdpDowngradeParsedObject::clone() {
    return vxNew<AdpDowngradeParsedObject>(commandId, adapterNumber);
}
