#include "parsers/AdapterInfo/AdpAllInOneLogParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpAllInOneLogParser::AdpAllInOneLogParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPALILOG, "AdpAlILog"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPALILOG, makeCBFunctor2wRet(this, &AdpAllInOneLogParser::handleCommandWord));
}

Parser* AdpAllInOneLogParser::create(unsigned short commandId) {
    return vxNew<AdpAllInOneLogParser>(commandId);
}

ArrayList<unsigned short>* AdpAllInOneLogParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPALILOG);
    return codes;
}

uint32_t AdpAllInOneLogParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPALILOG) return kFailed;
    word->setUsed(1);
    commandId = TOKEN_ADPALILOG;
    return 0;
}

ArrayList<ParsedObject*>* AdpAllInOneLogParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpAllInOneLogParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* AdpAllInOneLogParsedObject::clone() {
    return vxNew<AdpAllInOneLogParsedObject>(commandId, adapterNumber);
}
