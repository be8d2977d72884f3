/*
 * Parses the commands that set and get the controller's clock. handleDateTime serves both command
 * words: for a get it stops after the word, for a set it also consumes one date and one time,
 * telling them apart by the size of the first number. The parts collect in the parser's fields,
 * which start at marker values, and parse copies them into one ControllerTime for the records. A
 * get therefore yields records whose year is still kNoYear, which getDateTime reports as no date.
 */
#include "parsers/AdapterSettings/AdpTimeParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// A number up to this one starts a time (it is the hour); a larger one is a
// date.
constexpr uint32_t kLastHour = 23;
constexpr uint32_t kLastMinute = 59;
constexpr uint32_t kLastSecond = 59;
constexpr uint8_t kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint8_t kFebruary = 2;

}  // namespace

AdpTimeParser::AdpTimeParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_SETTIME, "AdpSetTime"}, {TOKEN_GETTIME, "AdpGetTime"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_SETTIME, makeCBFunctor2wRet(this, &AdpTimeParser::handleDateTime));
    addHandler(TOKEN_GETTIME, makeCBFunctor2wRet(this, &AdpTimeParser::handleDateTime));
}

// Checks the position, the token code and the value's dynamic type before marking the token used,
// so a refused token stays unmarked and the output keeps its value.
bool AdpTimeParser::takeNumber(ArrayList<Token*>* tokens, unsigned index, uint32_t* value) {
    if (index >= tokens->getCount()) return false;
    Token* token = tokens->get(index);
    if (token == nullptr || token->getCode() != TOKEN_NUMBER) return false;
    auto* number = dynamic_cast<TokenValueInt*>(token->getValue());
    if (number == nullptr) return false;
    token->setUsed(1);
    *value = number->getValue();
    return true;
}

// Every year divisible by 4 has 29 February here: whether the date exists
// in the calendar is the controller's to decide.
bool AdpTimeParser::takeDate(uint32_t number) {
    // The digits split by division: 20240229 gives y 2024, m 2 and d 29, which passes because 2024
    // is divisible by 4, while 20230229 is refused.
    const uint32_t y = number / 10000;
    const uint32_t m = (number % 10000) / 100;
    const uint32_t d = number % 100;
    // A year the field cannot hold would be stored as another one.
    if (y >= kNoYear) return false;
    // The month range has to be settled first, because m - 1 indexes the day table below.
    if (m == 0 || m > 12 || d == 0) return false;
    if (m == kFebruary) {
        if (d > 29 || (d == 29 && y % 4 != 0)) return false;
    } else if (d > kDaysPerMonth[m - 1]) {
        return false;
    }
    // The fields are written after the last check, so a refused date leaves them as they were.
    year = static_cast<uint16_t>(y);
    month = static_cast<uint8_t>(m);
    day = static_cast<uint8_t>(d);
    return true;
}

uint32_t AdpTimeParser::handleDateTime(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_SETTIME && word->getCode() != TOKEN_GETTIME) return kFailed;
    code = word->getCode();
    word->setUsed(1);
    if (code == TOKEN_GETTIME) return 0;

    // Widened to unsigned so that the position after 255 is 256 and fails the count check instead
    // of wrapping to 0.
    unsigned next = index + 1u;
    // Two items in either order: 20240229 14 30 5 and 14 30 5 20240229 give the same fields. The
    // time uses up three number tokens and the date one.
    for (int item = 0; item < 2; ++item) {
        uint32_t number = 0;
        if (!takeNumber(tokens, next++, &number)) return kFailed;
        if (number <= kLastHour) {
            // The marker doubles as a duplicate check, so a second time is refused. The fields
            // must still hold their markers when a set command is handled.
            if (hour != kNoHour) return kFailed;
            uint32_t m = 0, s = 0;
            if (!takeNumber(tokens, next++, &m) || !takeNumber(tokens, next++, &s)) return kFailed;
            if (m > kLastMinute || s > kLastSecond) return kFailed;
            hour = static_cast<uint8_t>(number);
            minute = static_cast<uint8_t>(m);
            second = static_cast<uint8_t>(s);
        } else {
            if (year != kNoYear) return kFailed;
            // An hour of 24 also lands here and is refused as a date, since its month comes out as
            // 0.
            if (!takeDate(number)) return kFailed;
        }
    }
    return year == kNoYear || hour == kNoHour ? kFailed : 0;
}

ArrayList<ParsedObject*>* AdpTimeParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    const ControllerTime time = {year, month, day, hour, minute, second, 0};
    return buildRecords([this, &time](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpTimeParsedObject>(getCommandId(), adapter, time);
    });
}

uint32_t AdpTimeParsedObject::getDateTime(ControllerTime* out) const {
    // A year of kNoYear is the sole sign of a missing date; the other fields are not consulted.
    if (time.year == AdpTimeParser::kNoYear || out == nullptr) return 1;
    *out = time;
    return 0;
}
