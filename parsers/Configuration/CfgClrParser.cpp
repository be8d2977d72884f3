/*
 * Reads the optional force word and puts its value into the record built for an adapter:
 * parseForce() sets the flag during token processing, and the records are built afterwards, so
 * they all carry the final value.
 */
#include "parsers/Configuration/CfgClrParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

CfgClrParser::CfgClrParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPCFGCLR, "ADPCFGCLR"},
                        {TOKEN_FORCE, "FORCE"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &CfgClrParser::parseForce));
}

// A missing token or one with another code fails before the flag or the used mark is touched.
uint32_t CfgClrParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    force = 1;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* CfgClrParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpCfgClrParsedObject>(getCommandId(), force, adapter);
    });
}
