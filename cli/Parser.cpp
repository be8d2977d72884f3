/*
 * Turns a token list into adapter and drive numbers by dispatching each token to a handler
 * registered for its code. Constructors fill the handler table, derived ones after the base, and
 * processTokens then walks the list once. A handler marks its own token used, along with the
 * number tokens it takes after it, and the walk skips used tokens. Codes without a handler go to
 * the default handler, which reports them and lets the walk go on.
 */
#include "cli/Parser.h"

#include "cli/TokenCodes.h"
#include "cli/TokenMask.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"

namespace {

Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(index);
}

// The number of a number token, or false when the token is no number or has
// lost its value.
bool numberOf(Token* token, uint32_t* value) {
    // The dynamic_cast below also yields null for a missing value, so *value is written only on
    // success.
    if (token == nullptr || token->getCode() != TOKEN_NUMBER) return false;
    TokenValueInt* number = dynamic_cast<TokenValueInt*>(token->getValue());
    if (number == nullptr) return false;
    *value = number->getValue();
    return true;
}

}  // namespace

// Handlers are bound to this object, and handlerCount must be 0 before the first addHandler
// because it is the next free slot.
Parser::Parser(uint16_t commandId)
    : syntaxTemplate(nullptr),
      handlerCount(0),
      adapterNumbers(4),
      commandId(commandId),
      defaultHandler(makeCBFunctor2wRet(this, &Parser::handleUnexpected)) {
    addCommandWord(commandId);
    addHandler(TOKEN_ADAPTER, makeCBFunctor2wRet(this, &Parser::handleAdapter));
    addHandler(TOKEN_ALL_ADAPTER, makeCBFunctor2wRet(this, &Parser::handleAllAdapters));
}

Parser::~Parser() {
    // The template owns its tokens, so they are deleted before the list that points to them.
    if (syntaxTemplate != nullptr) {
        for (uint8_t i = 0; i < syntaxTemplate->getCount(); ++i) delete syntaxTemplate->get(i);
        delete syntaxTemplate;
    }
}

void Parser::makeSyntaxTemplate(std::initializer_list<SyntaxWord> words) {
    syntaxTemplate = vxNew<ArrayList<Token*>>(static_cast<uint8_t>(words.size()));
    // On failure the template stays null, so code that reads it must check first.
    if (syntaxTemplate == nullptr) return;
    for (const SyntaxWord& w : words) {
        Token* token = vxNew<Token>(w.code, vxNew<TokenValueStr>(string(w.word)));
        // A token the list refused is out of the destructor's reach and has to be deleted here.
        if (token != nullptr && !syntaxTemplate->add(token)) delete token;
    }
}

bool Parser::addHandler(uint16_t tokenCode, const TokenHandler& handler) {
    if (handlerCount >= kMaxHandlers) return false;
    handlers[handlerCount].tokenCode = tokenCode;
    handlers[handlerCount].handler = handler;
    ++handlerCount;
    return true;
}

TokenHandler Parser::findHandler(uint16_t tokenCode) {
    // Searches from the newest entry back, so a handler a derived class adds for TOKEN_ADAPTER
    // replaces the base one without removing it. The index runs from handlerCount down to 1
    // because an unsigned counter can't go below 0.
    for (uint8_t i = handlerCount; i > 0; --i)
        if (handlers[i - 1].tokenCode == tokenCode) return handlers[i - 1].handler;
    return defaultHandler;
}

uint32_t Parser::processTokens(ArrayList<Token*>* tokens) {
    if (tokens == nullptr) return kFailed;
    for (uint8_t i = 0; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(i);
        if (token == nullptr || token->isUsed()) continue;
        // The first nonzero result ends the walk; tokens handled before it stay marked used.
        const uint32_t result = findHandler(token->getCode())(tokens, i);
        if (result != 0) return result;
    }
    return 0;
}

bool Parser::checkTokens(ArrayList<Token*>*, ArrayList<Token*>*) { return true; }

void Parser::addCommandWord(uint16_t code) {
    addHandler(code, makeCBFunctor2wRet(this, &Parser::handleCommandWord));
}

uint32_t Parser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return kFailed;
    // Accepts the token only while its code still resolves to this handler; a code that is
    // unregistered, or overridden by a later entry, fails.
    if (!(findHandler(token->getCode()) == makeCBFunctor2wRet(this, &Parser::handleCommandWord)))
        return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t Parser::handleAdapter(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_ADAPTER) return kFailed;
    token->setUsed(1);
    // Takes the run of numbers right after the option and stops at the first other token, which
    // the main walk handles later. Numbers 0 1 0 leave adapters 0 and 1.
    for (unsigned i = index + 1u; i < tokens->getCount(); ++i) {
        Token* next = tokens->get(static_cast<uint8_t>(i));
        if (next == nullptr || next->getCode() != TOKEN_NUMBER) break;
        uint32_t value = 0;
        if (!numberOf(next, &value)) return kFailed;
        // Checked before the cast to a byte: 300 would turn into 44, and 252 would read as all
        // adapters.
        if (value > ParsedObject::kMaxAdapterNumber) {
            printMessage(msg::kLiteral, "Invalid Adapter number.\n");
            return kFailed;
        }
        addUniqueNumber(&adapterNumbers, static_cast<unsigned char>(value), true);
        next->setUsed(1);
    }
    return 0;
}

uint32_t Parser::handleAllAdapters(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_ALL_ADAPTER) return kFailed;
    adapterNumbers.add(ParsedObject::kAllAdapters);
    token->setUsed(1);
    return 0;
}

uint32_t Parser::handleUnexpected(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return 0;
    // The report reaches the console and its log copy: the value of a
    // security-key or passphrase option is shown masked, never as typed,
    // whatever its kind.
    uint32_t number = 0;
    // The secret check comes first so that a secret made up only of digits takes the masked text
    // path below.
    if (!isSecretToken(tokens, index) && numberOf(token, &number)) {
        printMessage(msg::kUnexpectedNumberParameter, static_cast<int>(number));
        return 0;
    }
    const string text = maskedTokenText(tokens, index);
    printMessage(msg::kUnexpectedTextParameter, text.c_str());
    return 0;
}

void addUniqueNumber(List<unsigned char>* list, unsigned char value, bool unique) {
    if (list == nullptr) return;
    // The range 0 to 0xFF covers the whole list, since containsNumber cuts the upper end to the
    // last entry.
    if (unique && containsNumber(list, value, 0, 0xFF)) return;
    list->add(value);
}

bool containsNumber(List<unsigned char>* list, unsigned char value, unsigned char from, unsigned char to) {
    if (list == nullptr || list->getCount() == 0) return false;
    // Both ends are inclusive. With 3 entries and to = 0xFF, last is 2; the empty list was ruled
    // out above, as its count minus 1 would wrap. A from beyond last finds nothing.
    const unsigned last = to < list->getCount() - 1u ? to : list->getCount() - 1u;
    for (unsigned i = from; i <= last; ++i)
        if ((*list)[static_cast<uint8_t>(i)] == value) return true;
    return false;
}

LdObjectsParser::LdObjectsParser(uint16_t commandId) : Parser(commandId), ldNumbers(4) {
    addHandler(TOKEN_LOGICAL_DRIVE, makeCBFunctor2wRet(this, &LdObjectsParser::handleLdNumbers));
    addHandler(TOKEN_ALL_LOGICAL_DRIVE, makeCBFunctor2wRet(this, &LdObjectsParser::handleAllLds));
}

LdObjectsParser::~LdObjectsParser() = default;

// Works like handleAdapter but appends every number in the order typed, repeats included.
uint32_t LdObjectsParser::handleLdNumbers(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_LOGICAL_DRIVE) return kFailed;
    token->setUsed(1);
    for (unsigned i = index + 1u; i < tokens->getCount(); ++i) {
        Token* next = tokens->get(static_cast<uint8_t>(i));
        if (next == nullptr || next->getCode() != TOKEN_NUMBER) break;
        uint32_t value = 0;
        if (!numberOf(next, &value)) return kFailed;
        // 64 and above would alias "all virtual drives" or, cut to a byte,
        // another drive: refuse them; -LALL selects all.
        if (value > kMaxLdNumber) return kFailed;
        ldNumbers.add(static_cast<unsigned char>(value));
        next->setUsed(1);
    }
    return 0;
}

uint32_t LdObjectsParser::handleAllLds(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_ALL_LOGICAL_DRIVE) return kFailed;
    // The marker goes into the same list as single drive numbers, so readers must look for it
    // among the entries.
    ldNumbers.add(kAllLds);
    token->setUsed(1);
    return 0;
}
