/*
 * Reads a battery command line into a set of fields and copies them into one record per adapter. A
 * table maps each option word to its option value, and handleOption goes on to further words for
 * just two of them: the gas gauge read and the learn schedule. The helpers it calls count places
 * from the index they are given, so their offsets depend on the order of words on the line. When
 * no option word was handled, parse falls back to Everything.
 */
#include "parsers/EventsAndMonitoring/AdpBbuParser.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"

namespace {

// The index is wider than the byte the handlers receive, so adding up to 4 to it cannot wrap
// before the range check. A null result covers a missing list as well as a place past the end.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(static_cast<uint8_t>(index));
}

struct OptionWord {
    uint16_t code;
    uint8_t option;
};
// The constructor registers a handler for each row and handleOption searches the same rows, so a
// word added here is known to both. Its spelling still has to go into the syntax template.
constexpr OptionWord kOptionWords[] = {
    {TOKEN_GETBBUSTATUS, AdpBbuParser::GetStatus},
    {TOKEN_GETBBUCAPACITYINFO, AdpBbuParser::GetCapacity},
    {TOKEN_GETBBUDESIGNINFO, AdpBbuParser::GetDesign},
    {TOKEN_BBULEARN, AdpBbuParser::Learn},
    {TOKEN_GETBBUPROPERTIES, AdpBbuParser::GetProperties},
    {TOKEN_SETBBUPROPERTIES, AdpBbuParser::SetProperties},
    {TOKEN_BBUMFGSLEEP, AdpBbuParser::MfgSleep},
    {TOKEN_BBUMFGSEAL, AdpBbuParser::MfgSeal},
    {TOKEN_GETGGEEPDATA, AdpBbuParser::GetGasGauge},
    {TOKEN_GETBBUMODES, AdpBbuParser::GetModes},
    {TOKEN_SCHEDULELEARN, AdpBbuParser::ScheduleLearn},
};

// Returns -1 for anything that is not a hexadecimal digit, including the terminating zero, and
// that is what ends the loop in readHex.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An optional 0x or 0X, then hexadecimal digits up to the first other
// character. False once the value passes `max`, however many digits follow.
bool readHex(const char* text, uint32_t max, uint32_t* out) {
    // The second character is looked at only when the first is '0', so an empty string is not read
    // past its terminator.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    uint32_t value = 0;
    for (int digit = hexDigit(*text); digit >= 0; digit = hexDigit(*++text)) {
        value = value * 16 + static_cast<uint32_t>(digit);
        // Testing after each digit stops the value before it can wrap, provided max is below
        // 0x10000000, because the next step multiplies by 16. For "0x1F" the value goes 1, then 1
        // * 16 + 15 = 31. The result is stored only after the loop, so a refused text leaves *out
        // unchanged.
        if (value > max) return false;
    }
    *out = value;
    return true;
}

}  // namespace

// The position in this table is the number stored as the day: SUN is 0, WED is 3, SAT is 6.
// Reordering it would change what scheduleDay means. Names must be three capitals, since the typed
// word is raised to upper case before the comparison.
const char* const AdpBbuParser::kWeekdays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

AdpBbuParser::AdpBbuParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPBBUCMD, "AdpBbuCmd"},
                        {TOKEN_GETBBUSTATUS, "getBbuStatus"},
                        {TOKEN_GETBBUCAPACITYINFO, "getBbuCapacityInfo"},
                        {TOKEN_GETBBUDESIGNINFO, "getBbuDesignInfo"},
                        {TOKEN_BBULEARN, "bbuLearn"},
                        {TOKEN_GETBBUPROPERTIES, "getBbuProperties"},
                        {TOKEN_SETBBUPROPERTIES, "setBbuProperties"},
                        {TOKEN_BBUMFGSLEEP, "bbuMfgSleep"},
                        {TOKEN_BBUMFGSEAL, "bbuMfgSeal"},
                        {TOKEN_GETGGEEPDATA, "getGGEEPdata"},
                        {TOKEN_GETBBUMODES, "getbbumodes"},
                        {TOKEN_SCHEDULELEARN, "schedulelearn"},
                        {TOKEN_DISABLE, "DSBL"},
                        {TOKEN_PRINFO, "INFO"},
                        {TOKEN_STARTTIME, "STARTTIME"},
                        {TOKEN_OFFSET, "Offset"},
                        {TOKEN_NUMBYTES, "NumBytes"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    for (const OptionWord& w : kOptionWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &AdpBbuParser::handleOption));
    addHandler(TOKEN_DISABLE, makeCBFunctor2wRet(this, &AdpBbuParser::handleScheduleLearn));
    addHandler(TOKEN_PRINFO, makeCBFunctor2wRet(this, &AdpBbuParser::handleScheduleLearn));
    addHandler(TOKEN_START_TIME, makeCBFunctor2wRet(this, &AdpBbuParser::handleScheduleLearn));
    addHandler(TOKEN_OFFSET, makeCBFunctor2wRet(this, &AdpBbuParser::handleOffset));
    addHandler(TOKEN_NUMBYTES, makeCBFunctor2wRet(this, &AdpBbuParser::handleNumBytes));
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(this, &AdpBbuParser::handleFileName));
}

uint32_t AdpBbuParser::handleOption(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const OptionWord* found = nullptr;
    // The loop has no early exit, so each code should appear in the table once; of two rows with
    // the same code, the later would win.
    for (const OptionWord& w : kOptionWords)
        if (w.code == word->getCode()) found = &w;
    if (found == nullptr) return kFailed;
    word->setUsed(1);
    option = found->option;
    // Counted from the option word at i, the offset word is expected at i+1, its hexadecimal text
    // at i+2, the byte-count word at i+3 and the count at i+4. Both helpers get the index of the
    // option word itself, not that of their own word.
    if (option == GetGasGauge) {
        // The words must stand in their places after the option word; what
        // does not is left to the unexpected-word handler.
        // An offset the gauge cannot address fails the line.
        handleNumBytes(tokens, index);
        return handleOffset(tokens, index);
    }
    if (option == ScheduleLearn) return handleScheduleLearn(tokens, index);
    return 0;
}

// The word after `index` says what to do with the schedule; a start time
// takes a weekday and an hour, and something must still follow them.
uint32_t AdpBbuParser::handleScheduleLearn(ArrayList<Token*>* tokens, unsigned char index) {
    Token* what = tokenAt(tokens, index + 1u);
    if (what == nullptr) return kFailed;
    switch (what->getCode()) {
        case TOKEN_DISABLE: scheduleOption = ScheduleDisable; break;
        case TOKEN_PRINFO: scheduleOption = ScheduleInfo; break;
        case TOKEN_STARTTIME: scheduleOption = ScheduleStart; break;
        default: return kFailed;
    }
    what->setUsed(1);
    // Disabling and showing the schedule need no more words; everything below concerns a start
    // time only.
    if (scheduleOption != ScheduleStart) return 0;
    Token* day = tokenAt(tokens, index + 2u);
    if (day == nullptr || day->getCode() != TOKEN_ALPHANUM_CONSTANT || day->getValue() == nullptr)
        return kFailed;
    day->setUsed(1);
    const string typed = day->getValue()->toString();
    // The fourth character stays zero and ends the string, so no more than three may be copied in.
    char upper[4] = {};
    // Only words of exactly three characters can match. When this is false both loops are skipped,
    // weekday stays kNoDay and the word is refused below, so "Wednesday" fails while "wed" becomes
    // WED and gives 3.
    const bool fits = typed.length() == 3;
    for (int32_t i = 0; fits && i < 3; ++i) {
        const char c = typed[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    uint8_t weekday = kNoDay;
    for (uint8_t d = 0; fits && d < 7 && weekday == kNoDay; ++d)
        if (string(upper) == string(kWeekdays[d])) weekday = d;
    if (weekday == kNoDay) {
        printMessage(msg::kLiteral, "Invalid Day! Check help File.\n");
        return kFailed;
    }
    scheduleDay = weekday;
    Token* hour = tokenAt(tokens, index + 3u);
    if (hour == nullptr || hour->getCode() != TOKEN_NUMBER) return kFailed;
    hour->setUsed(1);
    auto* number = dynamic_cast<TokenValueInt*>(hour->getValue());
    if (number == nullptr) return kFailed;
    // The full number is compared before it is narrowed to a byte; narrowed first, 256 would
    // become 0 and look like a valid hour.
    if (number->getValue() >= kHoursPerDay) {
        printMessage(msg::kLiteral, "Invalid Hour!\n");
        return kFailed;
    }
    schedule[kScheduleHour] = static_cast<uint8_t>(number->getValue());
    return tokenAt(tokens, index + 4u) != nullptr ? 0 : kFailed;
}

uint32_t AdpBbuParser::handleOffset(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index + 1u);
    // Success is returned when the offset word is absent, because the offset is optional. Once the
    // word is there, a readable value must follow it.
    if (word == nullptr || word->getCode() != TOKEN_OFFSET) return 0;
    word->setUsed(1);
    Token* text = tokenAt(tokens, index + 2u);
    if (text == nullptr || text->getCode() != TOKEN_ALPHANUM_CONSTANT || text->getValue() == nullptr)
        return kFailed;
    // The offset is taken from a text token and read as hexadecimal with or without the 0x prefix,
    // so "0x10" means 16.
    const string hex = text->getValue()->toString();
    // On failure the offset field keeps its earlier value, since readHex writes it only on
    // success.
    if (!readHex(hex.c_str(), kMaxGasGaugeOffset, &offset)) return kFailed;
    text->setUsed(1);
    return 0;
}

uint32_t AdpBbuParser::handleNumBytes(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index + 3u);
    if (word == nullptr || word->getCode() != TOKEN_NUMBYTES) return 0;
    Token* number = tokenAt(tokens, index + 4u);
    if (number == nullptr || number->getCode() != TOKEN_NUMBER) return kFailed;
    // The token code alone does not prove the value's type, so the cast is checked too; null is
    // also what a token without a value gives.
    auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
    if (value == nullptr) return kFailed;
    numBytes = value->getValue();
    number->setUsed(1);
    return 0;
}

// The name must be a free word directly after the file option. The option word itself is marked as
// used only once the name has been stored.
uint32_t AdpBbuParser::handleFileName(ArrayList<Token*>* tokens, unsigned char index) {
    Token* name = tokenAt(tokens, index + 1u);
    if (name == nullptr) return kFailed;
    name->setUsed(1);
    if (name->getCode() != TOKEN_ALPHANUM_CONSTANT || name->getValue() == nullptr) return kFailed;
    fileName = name->getValue()->toString();
    Token* word = tokenAt(tokens, index);
    if (word != nullptr) word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* AdpBbuParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // This has to wait until the handlers have run, because NoOption only then means that no
    // option word was on the line.
    if (option == NoOption) option = Everything;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // All fields go into the record whatever the option, so those that no handler touched
        // carry their initial values. The option tells a reader which ones matter.
        return vxNew<AdpBbuPo>(getCommandId(), fileName, option, offset, numBytes, adapter, scheduleOption,
                               schedule, scheduleDay);
    });
}
