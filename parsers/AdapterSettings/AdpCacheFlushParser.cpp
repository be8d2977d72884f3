#include "parsers/AdapterSettings/AdpCacheFlushParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpCacheFlushParser::AdpCacheFlushParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_ADPCACHEFLUSH, "AdpCacheFlush"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPCACHEFLUSH, makeCBFunctor2wRet(this, &AdpCacheFlushParser::handleCommandWord));
}

Parser* AdpCacheFlushParser::create(unsigned short commandId) {
    return vxNew<AdpCacheFlushParser>(commandId);
}

ArrayList<unsigned short>* AdpCacheFlushParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPCACHEFLUSH);
    return codes;
}

uint32_t AdpCacheFlushParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPCACHEFLUSH) return kFailed;
    word->setUsed(1);
    commandId = TOKEN_ADPCACHEFLUSH;
    return 0;
}

ArrayList<ParsedObject*>* AdpCacheFlushParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpCacheFlushParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* AdpCacheFlushParsedObject::clone() {
    return vxNew<AdpCacheFlushParsedObject>(commandId, adapterNumber);
}
