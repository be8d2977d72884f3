#include "parsers/Configuration/CfgDsplyParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

CfgDsplyParser::CfgDsplyParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPCFGDISP, "CfgDsply"},
                        {TOKEN_QUICKSTACKDSPLY, "CfgQuickstackDsply"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPCFGDISP, makeCBFunctor2wRet(this, &CfgDsplyParser::handleCommandWord));
    addHandler(TOKEN_QUICKSTACKDSPLY, makeCBFunctor2wRet(this, &CfgDsplyParser::handleCommandWord));
}

Parser* CfgDsplyParser::create(unsigned short commandId) { return vxNew<CfgDsplyParser>(commandId); }

ArrayList<unsigned short>* CfgDsplyParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(2);
    if (codes != nullptr) {
        codes->add(TOKEN_ADPCFGDISP);
        codes->add(TOKEN_QUICKSTACKDSPLY);
    }
    return codes;
}

uint32_t CfgDsplyParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr) return kFailed;
    if (word->getCode() != TOKEN_ADPCFGDISP && word->getCode() != TOKEN_QUICKSTACKDSPLY) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* CfgDsplyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<CfgDsplyParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* CfgDsplyParsedObject::clone() { return vxNew<CfgDsplyParsedObject>(commandId, adapterNumber); }
