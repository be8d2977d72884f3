/*
 * Parses the command that shows, enables or disables direct drive mapping. One handler serves the
 * three option words and keeps the token code of the word it saw; parse hands that code to the
 * records unchanged, so whoever reads them distinguishes the cases by token code.
 */
#include "parsers/AdapterSettings/PdMappingParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Returns null for a null list, an index past the end or a null element, which gives handleOption
// a single case to refuse.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(index);
}

}  // namespace

PdMappingParser::PdMappingParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_DIRECTPDMAPPING, "DirectPdmapping"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_ENABLE, "Enbl"},
                        {TOKEN_DISABLE, "Dsbl"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addCommandWord(TOKEN_DIRECTPDMAPPING);
    for (uint16_t code : {TOKEN_DISPLAY, TOKEN_ENABLE, TOKEN_DISABLE})
        addHandler(code, makeCBFunctor2wRet(this, &PdMappingParser::handleOption));
}

uint32_t PdMappingParser::handleOption(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    // A word registered for this handler by mistake fails here instead of being stored as an
    // option.
    if (code != TOKEN_DISPLAY && code != TOKEN_ENABLE && code != TOKEN_DISABLE) return kFailed;
    // A later option word would replace an earlier one, as nothing here checks for a second;
    // keeping to one is up to the grammar.
    option = code;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* PdMappingParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<PdMappingParsedObject>(getCommandId(), option, adapter);
    });
}
