/*
 * Turns command-line text into a list of tokens that the caller then owns. checkGrammar works
 * through the scanner, whose appendToken stores each word with its code, value and secret mark.
 * The list survives only when the grammar accepts the line; otherwise it is deleted together with
 * its tokens.
 */
#include "cli/TokenListScanner.h"

#include "cli/CommandGrammar.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/MessageIds.h"

namespace {}  // namespace

void TokenListScanner::reportSyntaxError() {
    std::string shown = lastTokenText();
    printMessage(msg::kInvalidInputAtToken, shown.c_str());
}

bool TokenListScanner::appendToken(uint16_t code, const std::string& text, uint32_t number) {
    // A list holds at most 255 tokens; a longer line is refused, never wrapped.
    if (tokens_->getCount() >= ArrayList<Token*>::kMaxElements) return false;
    TokenValue* value = nullptr;
    if (code == TOKEN_NUMBER) value = vxNew<TokenValueInt>(number);
    else value = vxNew<TokenValueStr>(string(text.c_str()));
    Token* token = vxNew<Token>(code, value);
    // Without a token nothing owns the value, so it has to be released here.
    if (!token) vxDelete(value);
    if (token) token->setSecret(lastIsSecret());
    if (!tokens_->add(token)) {
        vxDelete(token);
        return false;
    }
    return true;
}

void deleteTokenList(ArrayList<Token*>* tokens) {
    if (!tokens) return;
    for (uint8_t i = 0; i < tokens->getCount(); ++i) vxDelete(tokens->get(i));
    vxDelete(tokens);
}

ArrayList<Token*>* scanCommandLine(const char* text) {
    ArrayList<Token*>* tokens = vxNew<ArrayList<Token*>>(uint8_t{4});
    if (!tokens) return nullptr;
    int result;
    {
        // The scanner only borrows the list, and this block ends the scanner's life before the
        // list can be deleted below.
        TokenListScanner scanner(text, tokens);
        result = checkGrammar(scanner);
    }
    if (result != CommandGrammar::kAccepted) {
        deleteTokenList(tokens);
        return nullptr;
    }
    printMessage(msg::kLiteral, "\r                                     \n");
    return tokens;
}
