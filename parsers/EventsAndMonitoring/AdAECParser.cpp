/*
 * Reads one event-capture action with its arguments and hands them to a record for each adapter. A
 * single table links action words to action values; it drives both the handler registration and
 * the lookup in handleSubOption, which then reads the words that the chosen action requires. The
 * file name takes another path: ParserUtil's handler reads it, and parse fetches it only if
 * fileGiven was set.
 */
#include "parsers/EventsAndMonitoring/AdAECParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Callers add up to 3 to a byte index, so the sum is taken as unsigned and cannot wrap before the
// range check. Null stands for both "no list" and "past the end", which lets callers probe ahead
// without checking the count.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(static_cast<uint8_t>(index))
                                                           : nullptr;
}

// The number a token carries: true with it in *value.
bool numberOf(Token* token, uint32_t* value) {
    // The code and the value's type are both checked, and the output is written only on success,
    // so a failed call leaves the caller's variable as it was.
    if (token == nullptr || token->getCode() != TOKEN_NUMBER) return false;
    auto* number = dynamic_cast<TokenValueInt*>(token->getValue());
    if (number == nullptr) return false;
    *value = number->getValue();
    return true;
}

struct ActionWord {
    uint16_t code;
    uint8_t action;
};
// A new row is registered and recognised without further code, but an action with arguments also
// needs its own case in handleSubOption, or those words stay unread.
constexpr ActionWord kActionWords[] = {
    {TOKEN_START, aec::kStart},       {TOKEN_STOP, aec::kStop},         {TOKEN_DISABLE, aec::kDisable},
    {TOKEN_CAPTURE_MODE, aec::kMode}, {TOKEN_GET, aec::kGet},           {TOKEN_SHOW, aec::kShow},
    {TOKEN_FILTER, aec::kFilter},     {TOKEN_CLEAR, aec::kClearFilter},
};

constexpr uint32_t kMaxGroup = 0xFF;

}  // namespace

AdAECParser::AdAECParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPAEC, "AdpAEC"},
                        {TOKEN_START, "start"},
                        {TOKEN_STOP, "stop"},
                        {TOKEN_DISABLE, "disable"},
                        {TOKEN_CAPTURE_MODE, "captureMode"},
                        {TOKEN_SHOW, "show"},
                        {TOKEN_GET, "get"},
                        {TOKEN_FILTER, "filter"},
                        {TOKEN_CLEAR, "clear"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
    for (const ActionWord& w : kActionWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &AdAECParser::handleSubOption));
}

// Expects exactly mask number, group word, group number after the action word: with the action at
// 2, they stand at 3, 4 and 5. Nothing is marked or stored until all three have passed, so a
// failure leaves the filter fields unchanged.
uint32_t AdAECParser::takeMaskAndGroup(ArrayList<Token*>* tokens, unsigned char index) {
    Token* mask = tokenAt(tokens, index + 1u);
    Token* groupWord = tokenAt(tokens, index + 2u);
    Token* groupNumber = tokenAt(tokens, index + 3u);
    uint32_t maskValue = 0;
    uint32_t groupValue = 0;
    if (!numberOf(mask, &maskValue) || groupWord == nullptr || groupWord->getCode() != TOKEN_GROUP ||
        !numberOf(groupNumber, &groupValue))
        return kFailed;
    // A group beyond the byte the firmware takes would name another group.
    if (groupValue > kMaxGroup) return kFailed;
    mask->setUsed(1);
    groupWord->setUsed(1);
    groupNumber->setUsed(1);
    filterMask = maskValue;
    group = static_cast<uint8_t>(groupValue);
    return 0;
}

uint32_t AdAECParser::handleSubOption(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    uint8_t chosen = aec::kNone;
    for (const ActionWord& w : kActionWords)
        if (w.code == word->getCode()) chosen = w.action;
    // kNone doubles as "not found", so no row of the table may use it as its action.
    if (chosen == aec::kNone) return kFailed;
    word->setUsed(1);
    action = chosen;
    Token* next = tokenAt(tokens, index + 1u);
    switch (chosen) {
        case aec::kStart: {
            if (next == nullptr) return kFailed;
            // An adapter option straight after the start word means no count was given. It is left
            // unmarked, since it belongs to the adapter handling, and the count is set to 0.
            if (next->getCode() == TOKEN_ADAPTER || next->getCode() == TOKEN_ALL_ADAPTER) {
                numEvents = 0;
                return 0;
            }
            if (next->getCode() != TOKEN_NUM_EVENTS) return kFailed;
            next->setUsed(1);
            Token* count = tokenAt(tokens, index + 2u);
            if (!numberOf(count, &numEvents)) return kFailed;
            count->setUsed(1);
            return 0;
        }
        case aec::kGet:
            if (next == nullptr) return kFailed;
            // Only a file word directly after the get word sets this flag; otherwise parse uses
            // the default name.
            if (next->getCode() == TOKEN_FILE) fileGiven = 1;  // its own handler takes it
            return 0;
        case aec::kMode:
            // The mode has no default here: a missing word or any word but these two fails.
            if (next == nullptr || (next->getCode() != TOKEN_FULL && next->getCode() != TOKEN_CONTINUOUS))
                return kFailed;
            next->setUsed(1);
            captureMode = next->getCode() == TOKEN_FULL ? aec::kFull : aec::kContinuous;
            return 0;
        case aec::kFilter:
        case aec::kClearFilter: return takeMaskAndGroup(tokens, index);
        default: return 0;
    }
}

ArrayList<ParsedObject*>* AdAECParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed || action == aec::kNone) return nullptr;
    // The lambda below holds this string by reference, so it may be called only while parse is
    // still running.
    const string fileName = fileGiven != 0 ? ParserUtil::getFileName() : string(aec::kDefaultFileName);
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        // A record carries the fields of all actions. Those that no handler set keep their
        // defaults, so a reader should look at the action first.
        return vxNew<AdAECPo>(getCommandId(), action, numEvents, captureMode, filterMask, group, fileName,
                              adapter);
    });
}
