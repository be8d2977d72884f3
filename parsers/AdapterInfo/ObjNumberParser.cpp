#include "parsers/AdapterInfo/ObjNumberParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

ObjNumberParser::ObjNumberParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDNUMBER, "LDGetNum"},
                        {TOKEN_PDNUMBER, "PDGetNum"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addHandler(TOKEN_LDNUMBER, makeCBFunctor2wRet(this, &ObjNumberParser::handleCommandWord));
    addHandler(TOKEN_PDNUMBER, makeCBFunctor2wRet(this, &ObjNumberParser::handleCommandWord));
}

Parser* ObjNumberParser::create(unsigned short commandId) { return vxNew<ObjNumberParser>(commandId); }

ArrayList<unsigned short>* ObjNumberParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(2);
    if (codes != nullptr) {
        codes->add(TOKEN_LDNUMBER);
        codes->add(TOKEN_PDNUMBER);
    }
    return codes;
}

uint32_t ObjNumberParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || (word->getCode() != TOKEN_LDNUMBER && word->getCode() != TOKEN_PDNUMBER))
        return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* ObjNumberParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<ObjNumberParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* ObjNumberParsedObject::clone() {
    return vxNew<ObjNumberParsedObject>(commandId, adapterNumber);
}
