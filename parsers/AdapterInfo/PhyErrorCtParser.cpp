#include "parsers/AdapterInfo/PhyErrorCtParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PhyErrorCtParser::PhyErrorCtParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PHYERRORCOUNTERS, "PhyErrorCount"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_PHYERRORCOUNTERS, makeCBFunctor2wRet(this, &PhyErrorCtParser::handleCommandWord));
}

Parser* PhyErrorCtParser::create(unsigned short commandId) { return vxNew<PhyErrorCtParser>(commandId); }

ArrayList<unsigned short>* PhyErrorCtParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_PHYERRORCOUNTERS);
    return codes;
}

uint32_t PhyErrorCtParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_PHYERRORCOUNTERS) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* PhyErrorCtParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<PhyErrCtParsedObject>(getCommandId(), adapter);
    });
}

ParsedObject* PhyErrCtParsedObject::clone() { return vxNew<PhyErrCtParsedObject>(commandId, adapterNumber); }
