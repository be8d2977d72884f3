/*
 * Parses the auto rebuild command into one record per adapter, each carrying the token code of the
 * chosen option. The command word handler finds that option itself by scanning the rest of the
 * line, so parse can build the records once processTokens has succeeded.
 */
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpAutoRbldParser::AdpAutoRbldParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPAUTORBLD, "AdpAutoRbld"},
                        {TOKEN_ENABLE, "Enbl"},
                        {TOKEN_DISABLE, "Dsbl"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPAUTORBLD, makeCBFunctor2wRet(this, &AdpAutoRbldParser::handleCommandWord));
}

uint32_t AdpAutoRbldParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPAUTORBLD) return kFailed;
    word->setUsed(1);
    // The option words have no handlers of their own, so they are marked used here. Other tokens
    // are skipped and left unmarked.
    for (unsigned i = index + 1u; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(static_cast<uint8_t>(i));
        if (token == nullptr) continue;
        const uint16_t c = token->getCode();
        if (c != TOKEN_ENABLE && c != TOKEN_DISABLE && c != TOKEN_DISPLAY) continue;
        token->setUsed(1);
        // With Enbl and then Dsbl, the first sets option and the second fails the command, even if
        // both words are the same.
        if (option != 0) return kFailed;  // one option per run
        option = c;
    }
    return 0;
}

ArrayList<ParsedObject*>* AdpAutoRbldParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpAutoRbldParsedObject>(getCommandId(), option, adapter);
    });
}
