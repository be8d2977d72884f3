#include "parsers/AdapterInfo/EncInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

EncInfoParser::EncInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ENCINFO, "EncInfo"},
                        {TOKEN_ENCSTATUS, "EncStatus"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addHandler(TOKEN_ENCINFO, makeCBFunctor2wRet(this, &EncInfoParser::handleCommandWord));
    addHandler(TOKEN_ENCSTATUS, makeCBFunctor2wRet(this, &EncInfoParser::handleCommandWord));
}

Parser* EncInfoParser::create(unsigned short commandId) { return vxNew<EncInfoParser>(commandId); }

ArrayList<unsigned short>* EncInfoParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(2);
    if (codes != nullptr) {
        codes->add(TOKEN_ENCINFO);
        codes->add(TOKEN_ENCSTATUS);
    }
    return codes;
}

uint32_t EncInfoParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ENCINFO && word->getCode() != TOKEN_ENCSTATUS) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* EncInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<EncInfoParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* EncInfoParsedObject::clone() { return vxNew<EncInfoParsedObject>(commandId, adapterNumber); }
