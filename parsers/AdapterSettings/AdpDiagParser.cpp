/*
 * Parses the self-diagnostic command: the token pass runs handleCommandWord, which leaves the run
 * time in the seconds member, and parse then copies that member into the records it builds, so the
 * handlers must run before buildRecords.
 */
#include "parsers/AdapterSettings/AdpDiagParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpDiagParser::AdpDiagParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPDIAG, "AdpDiag"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPDIAG, makeCBFunctor2wRet(this, &AdpDiagParser::handleCommandWord));
}

// A number right after the word is the run time; anything else is left to
// its own handler.
uint32_t AdpDiagParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPDIAG) return kFailed;
    word->setUsed(1);
    // The command word may not be the last token, even though the run time is optional.
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* next = tokens->get(static_cast<uint8_t>(index + 1u));
    // Success without a number: seconds stays at 20, while a 60 here would replace it.
    if (next == nullptr || next->getCode() != TOKEN_NUMBER) return 0;
    auto* number = dynamic_cast<TokenValueInt*>(next->getValue());
    if (number == nullptr) return kFailed;
    seconds = number->getValue();
    next->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* AdpDiagParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpDiagParsedObject>(getCommandId(), seconds, adapter);
    });
}
