/*
 * Parses the patrol read command into records of one option word, one 16-bit value and one start
 * time. handleCommandWord takes the command word and the option after it, then lets takeValue or
 * takeStartTime read what that option needs. Results stay in the parser's members until parse
 * copies them into the records, and option tells a reader which of the other two fields counts.
 */
#include "parsers/AdapterSettings/AdpPrParser.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "parsers/AdapterSettings/StartTimeOption.h"

namespace {

constexpr uint16_t kOptionWords[] = {
    TOKEN_PRENABLEAUTO, TOKEN_PRENABLEMANUAL, TOKEN_PRINFO,         TOKEN_PRSETDELAY, TOKEN_MAXCONCURRENT_PD,
    TOKEN_START,        TOKEN_STOP,           TOKEN_DISABLE,        TOKEN_START_TIME, TOKEN_SUSPEND,
    TOKEN_RESUME,       TOKEN_PR_SSD_ENABLE,  TOKEN_PR_SSD_DISABLE,
};

// Guards the switch in handleCommandWord: its default case succeeds, so an unlisted word has to be
// turned away before it gets there.
bool isOptionWord(uint16_t code) {
    for (uint16_t w : kOptionWords)
        if (w == code) return true;
    return false;
}

}  // namespace

AdpPrParser::AdpPrParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPPR, "AdpPR"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPPR, makeCBFunctor2wRet(this, &AdpPrParser::handleCommandWord));
}

// The number after the option word at index, up to max; above it the range
// is shown and the parse fails.
uint32_t AdpPrParser::takeValue(ArrayList<Token*>* tokens, unsigned char index, uint32_t max,
                                const char* rangeText) {
    // The caller has checked tokens already, so only the next position is tested. The sum is an
    // unsigned int: index 255 gives 256 instead of wrapping to 0.
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* token = tokens->get(static_cast<uint8_t>(index + 1u));
    if (token == nullptr || token->getCode() != TOKEN_NUMBER) return kFailed;
    token->setUsed(1);
    auto* number = dynamic_cast<TokenValueInt*>(token->getValue());
    if (number == nullptr) return kFailed;
    // Compared at full width before the cast: 65536 hours would otherwise be stored as 0. A
    // missing number fails above without a message.
    if (number->getValue() > max) {
        printMessage(msg::kLiteral, rangeText);
        return kFailed;
    }
    value = static_cast<uint16_t>(number->getValue());
    return 0;
}

// The option word must follow the command word directly.
uint32_t AdpPrParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPPR) return kFailed;
    word->setUsed(1);
    if (index + 1u >= tokens->getCount()) return kFailed;
    const auto optionIndex = static_cast<uint8_t>(index + 1u);
    Token* optionWord = tokens->get(optionIndex);
    if (optionWord == nullptr || !isOptionWord(optionWord->getCode())) return kFailed;
    optionWord->setUsed(1);
    option = optionWord->getCode();
    switch (option) {
        case TOKEN_START_TIME: return takeStartTime(tokens, optionIndex, &startTime);
        case TOKEN_PRSETDELAY:
            return takeValue(tokens, optionIndex, kMaxDelayHours,
                             "Invalid value provided! Valid values are 0 ~ 65535.\n");
        // The controller keeps the count in one byte: a larger one is
        // refused, never cut.
        case TOKEN_MAXCONCURRENT_PD:
            return takeValue(tokens, optionIndex, kMaxConcurrentPds,
                             "Invalid value provided! Valid values are 0 ~ 255.\n");
        // Words such as start, stop or suspend take no number, so value keeps its initial 255.
        default: return 0;
    }
}

ArrayList<ParsedObject*>* AdpPrParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpPrParsedObject>(getCommandId(), option, value, &startTime, adapter);
    });
}

AdpPrParsedObject::AdpPrParsedObject(uint16_t commandId, uint16_t option, uint16_t value, const tm* startTime,
                                     uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), option(option), value(value) {
    // tm_year counts from 1900, so 0 serves as the sign that no time was given; the member then
    // stays zeroed.
    if (startTime != nullptr && startTime->tm_year != 0) this->startTime = *startTime;
}

ParsedObject* AdpPrParsedObject::clone() {
    // The constructor repeats its year test, so the copy of a record without a start time has none
    // either.
    return vxNew<AdpPrParsedObject>(commandId, option, value, &startTime, adapterNumber);
}
