/*
 * Reads a start time given as a date number and an hour behind an option word, and writes it into
 * a tm. takeStartTime fetches the two numbers in that fixed order through takeNumberAfter and has
 * validDate check the date. The tm is filled in at the end, so on failure it is unchanged,
 * although some tokens may already be marked used.
 */
#include "parsers/AdapterSettings/StartTimeOption.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"

namespace {

constexpr uint32_t kFirstYear = 2000;
constexpr uint32_t kLastHour = 23;
constexpr uint32_t kFebruary = 2;
constexpr uint32_t kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The number of the token after index, marking it used; false when there is
// none or it holds no number.
bool takeNumberAfter(ArrayList<Token*>* tokens, unsigned index, uint32_t* value) {
    if (index + 1u >= tokens->getCount()) return false;
    Token* token = tokens->get(static_cast<uint8_t>(index + 1u));
    if (token == nullptr || token->getCode() != TOKEN_NUMBER) return false;
    auto* number = dynamic_cast<TokenValueInt*>(token->getValue());
    if (number == nullptr) return false;
    token->setUsed(1);
    *value = number->getValue();
    return true;
}

// Leap years are those divisible by four, as the controllers' own calendar
// counts them.
bool validDate(uint32_t year, uint32_t month, uint32_t day) {
    if (year < kFirstYear || month < 1 || month > 12 || day < 1) return false;
    // The month was checked above, so month - 1 stays inside the table.
    if (month != kFebruary) return day <= kDaysInMonth[month - 1];
    return day < 29 || (day == 29 && year % 4 == 0);
}

}  // namespace

uint32_t takeStartTime(ArrayList<Token*>* tokens, unsigned char index, tm* start) {
    if (tokens == nullptr || start == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr)
        return kFailed;
    tokens->get(index)->setUsed(1);
    uint32_t date = 0;
    if (!takeNumberAfter(tokens, index, &date)) return kFailed;
    // 20240315 splits into 2024, 3 and 15. A two-digit year such as 240315 gives year 24 and is
    // refused.
    const uint32_t year = date / 10000;
    const uint32_t month = (date % 10000) / 100;
    const uint32_t day = date % 100;
    if (!validDate(year, month, day)) return kFailed;
    uint32_t hour = 0;
    // index + 1 is the date's position, so this takes the token after the date.
    if (!takeNumberAfter(tokens, index + 1u, &hour) || hour > kLastHour) return kFailed;
    // A tm counts years from 1900 and months from 0: 15 March 2024 becomes tm_year 124, tm_mon 2
    // and tm_mday 15. The weekday, day of the year and daylight-saving fields keep what the caller
    // put there.
    start->tm_year = static_cast<int>(year - 1900);
    start->tm_mon = static_cast<int>(month - 1);
    start->tm_mday = static_cast<int>(day);
    start->tm_hour = static_cast<int>(hour);
    start->tm_min = 0;
    start->tm_sec = 0;
    return 0;
}
