/*
 * Parses the consistency check scheduling command into one record per adapter. The handlers fill
 * shared parser state: action says what to do, and mode, delay and startTime hold the values. A
 * mode word sets the action outright, while a start time or delay claims it only if it is still
 * NoAction. Excluded virtual drives are collected by the base class in ldNumbers, and each record
 * copies them along with the start time.
 */
#include "parsers/AdapterSettings/AdpCCSchedParser.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "parsers/AdapterSettings/StartTimeOption.h"

namespace {

// Gives null for a null list and for an index past the end, so callers can look one token ahead
// without a bounds check of their own.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(static_cast<uint8_t>(index));
}

// The token at index when it has `code`, marked used; null otherwise.
Token* takeWord(ArrayList<Token*>* tokens, unsigned index, uint16_t code) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != code) return nullptr;
    token->setUsed(1);
    return token;
}

}  // namespace

AdpCCSchedParser::AdpCCSchedParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_CC_SCHEDULING, "AdpCcSched"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_CC_SCHEDULING, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleCommandWord));
    addHandler(TOKEN_MODESEQ, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleMode));
    addHandler(TOKEN_MODECONC, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleMode));
    addHandler(TOKEN_START_TIME, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleStartTime));
    addHandler(TOKEN_PRSETDELAY, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleDelay));
    addHandler(TOKEN_EXCLUDE_LD, makeCBFunctor2wRet(this, &AdpCCSchedParser::handleExcludeLd));
}

// INFO and DSBL count only right after the command word.
uint32_t AdpCCSchedParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_CC_SCHEDULING) == nullptr) return kFailed;
    Token* next = tokenAt(tokens, index + 1u);
    // A following token is required, but it may be something other than these two words; it is
    // then left unmarked for its own handler.
    if (next == nullptr) return kFailed;
    if (next->getCode() == TOKEN_PRINFO) {
        action = Info;
        next->setUsed(1);
    } else if (next->getCode() == TOKEN_DISABLE) {
        action = SetMode;
        mode = Disabled;
        next->setUsed(1);
    }
    return 0;
}

uint32_t AdpCCSchedParser::handleMode(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || (token->getCode() != TOKEN_MODESEQ && token->getCode() != TOKEN_MODECONC))
        return kFailed;
    token->setUsed(1);
    // Replaces an action set earlier. A delay handled first gives SetDelay, and a mode handled
    // after it changes that to SetMode while the delay value stays.
    action = SetMode;
    mode = token->getCode() == TOKEN_MODESEQ ? Sequential : Concurrent;
    return 0;
}

// A start time or a delay chooses its own action only when nothing else was
// chosen; after a mode it rides along with it.
uint32_t AdpCCSchedParser::handleStartTime(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_START_TIME) return kFailed;
    // After a mode the action stays SetMode, and the record carries the mode and the start time
    // together.
    if (action == NoAction) action = SetStartTime;
    return takeStartTime(tokens, index, &startTime);
}

uint32_t AdpCCSchedParser::handleDelay(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_PRSETDELAY) == nullptr) return kFailed;
    // If a start time was handled first, the action remains SetStartTime and the delay is only
    // stored beside it.
    if (action == NoAction) action = SetDelay;
    Token* next = tokenAt(tokens, index + 1u);
    if (next == nullptr || next->getCode() != TOKEN_NUMBER) return kFailed;
    next->setUsed(1);
    auto* number = dynamic_cast<TokenValueInt*>(next->getValue());
    if (number == nullptr) return kFailed;
    // The limit itself is accepted; only a larger number prints the message and fails, leaving
    // delay as it was.
    if (number->getValue() > kMaxDelayHours) {
        printMessage(msg::kLiteral, "Invalid Delay Value \n");
        return kFailed;
    }
    delay = number->getValue();
    return 0;
}

// The virtual drives come with -L, which the base class takes.
uint32_t AdpCCSchedParser::handleExcludeLd(ArrayList<Token*>* tokens, unsigned char index) {
    // Only marks the word as used; the drive numbers reach the record through ldNumbers.
    return takeWord(tokens, index, TOKEN_EXCLUDE_LD) != nullptr ? 0 : kFailed;
}

ArrayList<ParsedObject*>* AdpCCSchedParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Every adapter gets the same settings. The pointers to startTime and ldNumbers are only read
    // during construction, so the records do not depend on the parser afterwards.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpCCSchedParsedObject>(getCommandId(), action, mode, delay, &startTime, &ldNumbers,
                                             adapter);
    });
}

AdpCCSchedParsedObject::AdpCCSchedParsedObject(uint16_t commandId, uint32_t action, uint32_t mode,
                                               uint32_t delay, const tm* startTime,
                                               List<unsigned char>* excludedLds, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), action(action), mode(mode), delay(delay) {
    // tm_year counts from 1900, so 0 serves as the mark for no start time given, and the member
    // then keeps its default.
    if (startTime != nullptr && startTime->tm_year != 0) this->startTime = *startTime;
    // No exclusions are represented by a null list, not by an empty one.
    if (excludedLds == nullptr || excludedLds->getCount() == 0) return;
    this->excludedLds = vxNew<ArrayList<unsigned char>>(4);
    if (this->excludedLds == nullptr) return;
    for (uint8_t i = 0; i < excludedLds->getCount(); ++i) this->excludedLds->add((*excludedLds)[i]);
}

AdpCCSchedParsedObject::~AdpCCSchedParsedObject() { delete excludedLds; }

// Goes through the constructor, so the clone gets its own list of excluded drives and each
// destructor frees a separate one.
ParsedObject* AdpCCSchedParsedObject::clone() {
    return vxNew<AdpCCSchedParsedObject>(commandId, action, mode, delay, &startTime, excludedLds,
                                         adapterNumber);
}
