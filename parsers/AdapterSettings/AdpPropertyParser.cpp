/*
 * Turns a set or get command for one adapter property into records. handlePropertyWord reads the
 * command word, looks the next token up in the kWords table and stores the property; a set may
 * then go through takeSetValue, which takes a number or passes on to the readers for performance
 * mode and the power-save window. The table decides what may follow a property word and how large
 * its number may be, so those rules are changed there, not in the handlers. Results collect in the
 * parser's members, and parse builds records from them only when the token pass succeeds.
 */
#include "parsers/AdapterSettings/AdpPropertyParser.h"

#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// What follows a property word after -AdpSetProp.
enum class Takes : uint8_t {
    Number,           // a number from 0 to `limit`
    Nothing,          // the word implies its value, `limit`
    PolicyWord,       // a number, or a power-save policy word
    PowerSaveWindow,  // a number, or INTERVAL n [TIME n]
    PerfMode,         // a number, then MAXFLUSHLINES n NUMIOSTOORDER|MAXPDLATENCYMS n
};

// One row of the table. Several words may share a property: the four alarm words all map to kAlarm
// and differ only in limit.
struct PropertyWord {
    uint16_t word;
    uint16_t property;
    Takes takes;
    // The largest number accepted, or for Takes::Nothing the value itself: the alarm silence word
    // stores 2, and the NCQ enable word stores 0 while the disable word stores 1.
    uint32_t limit;
};

constexpr uint32_t kU8 = 0xFF;
constexpr uint32_t kU16 = 0xFFFF;

// Numbers that land in a one-byte field stop at 255: a larger one would be
// stored cut to its low byte while the success line shows it whole.
constexpr PropertyWord kWords[] = {
    {TOKEN_ENBL_JBOD, TOKEN_ENBL_JBOD, Takes::Number, 1},
    {TOKEN_DSBL_CACHEBYPASS, TOKEN_DSBL_CACHEBYPASS, Takes::Number, 1},
    {TOKEN_REBUILDRATE, TOKEN_REBUILDRATE, Takes::Number, 100},
    {TOKEN_PATROLREADRATE, TOKEN_PATROLREADRATE, Takes::Number, 100},
    {TOKEN_BGIRATE, TOKEN_BGIRATE, Takes::Number, 100},
    {TOKEN_CCRATE, TOKEN_CCRATE, Takes::Number, 100},
    {TOKEN_RECONRATE, TOKEN_RECONRATE, Takes::Number, 100},
    {TOKEN_SPINUPDRVCNT, TOKEN_SPINUPDRVCNT, Takes::Number, kU8},
    {TOKEN_SPINUPDELAY, TOKEN_SPINUPDELAY, Takes::Number, kU8},
    {TOKEN_COERCIONMODE, TOKEN_COERCIONMODE, Takes::Number, 2},
    {TOKEN_DISKWRITECACHEENABLE, TOKEN_DISKWRITECACHEENABLE, Takes::Number, kU16},
    {TOKEN_PREDFAILPOLLINT, TOKEN_PREDFAILPOLLINT, Takes::Number, kU16},
    {TOKEN_CLUSTERENABLE, TOKEN_CLUSTERENABLE, Takes::Number, 1},
    {TOKEN_CACHEFLUSH, TOKEN_CACHEFLUSH, Takes::Number, kU8},
    {TOKEN_ADPALARMENBL, AdpPropertyPo::kAlarm, Takes::Nothing, 1},
    {TOKEN_ADPALARMDSBL, AdpPropertyPo::kAlarm, Takes::Nothing, 0},
    {TOKEN_ADPALARMSILENCE, AdpPropertyPo::kAlarm, Takes::Nothing, 2},
    {TOKEN_ADPALARMDSPLY, AdpPropertyPo::kAlarm, Takes::Nothing, 3},
    {TOKEN_BATWARNDISABLE, TOKEN_BATWARNDISABLE, Takes::Number, 1},
    {TOKEN_ECCBUCKETSIZE, TOKEN_ECCBUCKETSIZE, Takes::Number, kU8},
    {TOKEN_ECCBUCKETLEAKRATE, TOKEN_ECCBUCKETLEAKRATE, Takes::Number, kU16},
    {TOKEN_ECCBUCKETCOUNT, TOKEN_ECCBUCKETCOUNT, Takes::Nothing, 0},
    {TOKEN_ABORTCCONERROR, TOKEN_ABORTCCONERROR, Takes::Number, 1},
    {TOKEN_AUTODTBACKPLANEDISABLE, TOKEN_AUTODTBACKPLANEDISABLE, Takes::Number, 3},
    {TOKEN_NCQENBL, AdpPropertyPo::kNcq, Takes::Nothing, 0},
    {TOKEN_NCQDSBL, AdpPropertyPo::kNcq, Takes::Nothing, 1},
    {TOKEN_NCQDSPLY, AdpPropertyPo::kNcq, Takes::Nothing, 2},
    {TOKEN_DISABLEONLINECTRLRESET, TOKEN_DISABLEONLINECTRLRESET, Takes::Number, 1},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, TOKEN_ALLOWBOOTWITHPINNEDCACHE, Takes::Number, 1},
    {TOKEN_AUTOENHANCEDIMPORTENBL, AdpPropertyPo::kAutoEnhancedImport, Takes::Nothing, 1},
    {TOKEN_AUTOENHANCEDIMPORTDSBL, AdpPropertyPo::kAutoEnhancedImport, Takes::Nothing, 0},
    {TOKEN_AUTOENHANCEDIMPORTDSPLY, AdpPropertyPo::kAutoEnhancedImport, Takes::Nothing, 2},
    {TOKEN_RSTRHOTSPAREONINSERT, TOKEN_RSTRHOTSPAREONINSERT, Takes::Number, 1},
    {TOKEN_SSD_SMART_CPYBKENABLE, TOKEN_SSD_SMART_CPYBKENABLE, Takes::Number, 1},
    {TOKEN_ENBLSPINDNUNCFGDRV, TOKEN_ENBLSPINDNUNCFGDRV, Takes::Number, 1},
    {TOKEN_MAINT_PD_FAIL_HIST_ENBL, TOKEN_MAINT_PD_FAIL_HIST_ENBL, Takes::Number, 1},
    {TOKEN_PRCORRECTUNCFGDAREAS, TOKEN_PRCORRECTUNCFGDAREAS, Takes::Number, 1},
    {TOKEN_DSBLSPINDNHOTSPARE, TOKEN_DSBLSPINDNHOTSPARE, Takes::Number, 1},
    {TOKEN_SPINDOWNTIME, TOKEN_SPINDOWNTIME, Takes::Number, kU16},
    {TOKEN_EXPOSE_ENCL_DEV_ENBL, TOKEN_EXPOSE_ENCL_DEV_ENBL, Takes::Number, 1},
    {TOKEN_WBSUPPORT, TOKEN_WBSUPPORT, Takes::Nothing, 0},
    {TOKEN_DEFAULT_VIEW_SPACE, TOKEN_DEFAULT_VIEW_SPACE, Takes::Number, kU8},
    {TOKEN_AUTO_SNAPSHOT_SPACE, TOKEN_AUTO_SNAPSHOT_SPACE, Takes::Number, kU8},
    {TOKEN_DEFAULT_SNAPSHOT_SPACE, TOKEN_DEFAULT_SNAPSHOT_SPACE, Takes::Number, kU8},
    {TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, Takes::Number, 1},
    {TOKEN_CPYBKENABLE, TOKEN_CPYBKENABLE, Takes::Number, 1},
    {TOKEN_SMART_CPYBKENABLE, TOKEN_SMART_CPYBKENABLE, Takes::Number, 1},
    {TOKEN_LOADBALANCE, TOKEN_LOADBALANCE, Takes::Number, 1},
    {TOKEN_USEFDEONLYENCRYPT, TOKEN_USEFDEONLYENCRYPT, Takes::Number, 1},
    {TOKEN_DEFAULTLDPSPOLICY, TOKEN_DEFAULTLDPSPOLICY, Takes::PolicyWord, kU16},
    {TOKEN_DISABLELDPS, TOKEN_DISABLELDPS, Takes::PowerSaveWindow, kU16},
    {TOKEN_SPINUPENCDRVCNT, TOKEN_SPINUPENCDRVCNT, Takes::Number, kU8},
    {TOKEN_SPINUPENCDELAY, TOKEN_SPINUPENCDELAY, Takes::Number, kU8},
    {TOKEN_DISABLELDPSINTERVAL, TOKEN_DISABLELDPSINTERVAL, Takes::Number, kU16},
    {TOKEN_DISABLELDPSTIME, TOKEN_DISABLELDPSTIME, Takes::Number, kU16},
    {TOKEN_DPMENABLE, TOKEN_DPMENABLE, Takes::Number, 1},
    {TOKEN_ENBL_E_GHSP, TOKEN_ENBL_E_GHSP, Takes::Number, kU16},
    {TOKEN_ENBL_E_UG, TOKEN_ENBL_E_UG, Takes::Number, kU16},
    {TOKEN_ENBL_E_SMARTER, TOKEN_ENBL_E_SMARTER, Takes::Number, kU16},
    {TOKEN_PREVENTPIIMPORT, TOKEN_PREVENTPIIMPORT, Takes::Number, 1},
    {TOKEN_ENBLPI, TOKEN_ENBLPI, Takes::Number, 1},
    {TOKEN_PERFMODE, TOKEN_PERFMODE, Takes::PerfMode, 1},
    {TOKEN_PERFMODEVALUES, TOKEN_PERFMODEVALUES, Takes::Number, kU16},
    {TOKEN_SUPPORTSSDPATROLREAD, TOKEN_SUPPORTSSDPATROLREAD, Takes::Number, 1},
    {TOKEN_FORCESGPIO, TOKEN_FORCESGPIO, Takes::Number, 1},
};

// The result points into the constant table and is not to be freed; null means the word is no
// property.
const PropertyWord* findWord(uint16_t code) {
    for (const PropertyWord& w : kWords)
        if (w.word == code) return &w;
    return nullptr;
}

// Power-save policy words and the policy each stands for; any other word 0.
struct PolicyWord {
    uint16_t word;
    uint8_t policy;
};
constexpr PolicyWord kPolicyWords[] = {
    {TOKEN_DEFAULT, 0}, {TOKEN_AUTO, 1}, {TOKEN_MAX, 2}, {TOKEN_DONOTCACHE, 6}, {TOKEN_NONE, 254},
};

// The longest window without power saving, in hours, and its latest start,
// in minutes: what the property block's fields hold.
constexpr uint32_t kMaxWindowHours = kU8;
constexpr uint32_t kMaxWindowStart = kU16;

// Null stands both for a position past the end and for an empty slot, so callers test once. The
// index is an unsigned int, so adding to a byte index of 255 does not wrap.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    return index < tokens->getCount() ? tokens->get(static_cast<uint8_t>(index)) : nullptr;
}

bool isNumber(const Token* token) { return token != nullptr && token->getCode() == TOKEN_NUMBER; }

// Call it after isNumber, since a null token would be dereferenced here. A token whose value is
// not an integer object reads as 0.
uint32_t numberOf(const Token* token) {
    const auto* number = dynamic_cast<const TokenValueInt*>(token->getValue());
    return number != nullptr ? number->getValue() : 0;
}

}  // namespace

AdpPropertyParser::AdpPropertyParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_SET_ADPPROPERTY, "AdpSetProperty"},
                        {TOKEN_GET_ADPPROPERTY, "AdpGetProperty"},
                        {TOKEN_PERCENT, "%"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_SET_ADPPROPERTY, makeCBFunctor2wRet(this, &AdpPropertyParser::handlePropertyWord));
    addHandler(TOKEN_GET_ADPPROPERTY, makeCBFunctor2wRet(this, &AdpPropertyParser::handlePropertyWord));
    addHandler(TOKEN_PERCENT, makeCBFunctor2wRet(this, &AdpPropertyParser::handlePercentSign));
}

// A percent sign is only marked used: 30 and 30 % leave the same value, and a missing token is no
// failure.
uint32_t AdpPropertyParser::handlePercentSign(ArrayList<Token*>* tokens, unsigned char index) {
    Token* sign = tokens != nullptr ? tokenAt(tokens, index) : nullptr;
    if (sign != nullptr) sign->setUsed(1);
    return 0;
}

uint32_t AdpPropertyParser::handlePropertyWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr) return kFailed;
    Token* command = tokenAt(tokens, index);
    if (command == nullptr ||
        (command->getCode() != TOKEN_SET_ADPPROPERTY && command->getCode() != TOKEN_GET_ADPPROPERTY))
        return kFailed;
    command->setUsed(1);
    // The id becomes the code of the word found; the test for a get further down depends on it.
    commandId = command->getCode();

    Token* word = tokenAt(tokens, index + 1u);
    const PropertyWord* known = word != nullptr ? findWord(word->getCode()) : nullptr;
    if (known == nullptr) return kFailed;
    word->setUsed(1);
    property = known->property;
    // Tested before the get check, so these words set value for both commands; the alarm display
    // word passes its 3 this way.
    if (known->takes == Takes::Nothing) {
        value = known->limit;
        return 0;
    }
    // A get needs no value, so the token after the property stays unmarked for the other handlers.
    if (commandId == TOKEN_GET_ADPPROPERTY) return 0;
    return takeSetValue(tokens, index + 1u);
}

// index is the position of the property word, not of its value. handlePropertyWord has already
// found that word in the table, so neither the token nor the row is tested for null again.
uint32_t AdpPropertyParser::takeSetValue(ArrayList<Token*>* tokens, unsigned index) {
    const PropertyWord* known = findWord(tokens->get(static_cast<uint8_t>(index))->getCode());
    Token* next = tokenAt(tokens, index + 1);
    if (next == nullptr) return kFailed;
    // A number is tried first, whatever kind the row has, so a policy or a power-save window can
    // also be given as a plain number up to 65535.
    if (isNumber(next)) {
        next->setUsed(1);
        value = numberOf(next);
        // The limit itself is allowed: a rate of 100 passes and 101 fails.
        if (value > known->limit) return kFailed;
        return known->takes == Takes::PerfMode ? takePerfModeOptions(tokens, index + 2) : 0;
    }
    switch (known->takes) {
        case Takes::PolicyWord:
            next->setUsed(1);
            // Zero is the result for the default word and for a word not in the table alike; auto
            // gives 1 and none gives 254.
            value = 0;
            for (const PolicyWord& p : kPolicyWords)
                if (p.word == next->getCode()) value = p.policy;
            return 0;
        case Takes::PowerSaveWindow: return takePowerSaveWindow(tokens, index + 1);
        // Kinds that need a number end here when something else follows the property word.
        default: return kFailed;
    }
}

// MAXFLUSHLINES n, then NUMIOSTOORDER n or MAXPDLATENCYMS n; any other word
// is left for the other handlers.
uint32_t AdpPropertyParser::takePerfModeOptions(ArrayList<Token*>* tokens, unsigned index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_MAXFLUSHLINES) return 0;
    word->setUsed(1);
    Token* lines = tokenAt(tokens, index + 1);
    if (!isNumber(lines)) return kFailed;
    lines->setUsed(1);
    maxFlushLines = static_cast<uint8_t>(numberOf(lines));
    Token* second = tokenAt(tokens, index + 2);
    if (second == nullptr) return 0;
    const uint16_t code = second->getCode();
    // The flush line count may stand alone, so a different word ends the options without an error.
    if (code != TOKEN_NUMIOSTOORDER && code != TOKEN_MAXPDLATENCYMS) return 0;
    second->setUsed(1);
    Token* number = tokenAt(tokens, index + 3);
    if (!isNumber(number)) return kFailed;
    number->setUsed(1);
    // Only one second word is read, so one of the two members is set: mode 1 with MAXFLUSHLINES 8
    // NUMIOSTOORDER 4 gives value 1, maxFlushLines 8 and secondValue 4.
    if (code == TOKEN_NUMIOSTOORDER) secondValue = numberOf(number);
    else maxPdLatency = static_cast<uint8_t>(numberOf(number));
    return 0;
}

// INTERVAL hours [TIME minutes]: the window's length and its start after
// midnight. Without INTERVAL nothing is taken.
uint32_t AdpPropertyParser::takePowerSaveWindow(ArrayList<Token*>* tokens, unsigned index) {
    Token* word = tokenAt(tokens, index);
    // word is not null: takeSetValue tested the same token before calling.
    if (word->getCode() != TOKEN_INTERVAL) return 0;
    word->setUsed(1);
    unsigned at = index + 1;
    Token* hours = tokenAt(tokens, at);
    if (hours == nullptr) return kFailed;
    // The hours may be left out. The position moves on only when a number was taken, so INTERVAL
    // TIME 120 still finds TIME.
    if (isNumber(hours)) {
        hours->setUsed(1);
        value = numberOf(hours);
        if (value > kMaxWindowHours) return kFailed;
        ++at;
    }
    Token* time = tokenAt(tokens, at);
    // Some token must follow the interval, TIME or another such as the adapter selection; at the
    // end of the line the parse fails.
    if (time == nullptr) return kFailed;
    if (time->getCode() != TOKEN_TIME) return 0;
    time->setUsed(1);
    Token* minutes = tokenAt(tokens, at + 1);
    if (minutes == nullptr) return kFailed;
    // TIME without a number succeeds and leaves secondValue as it was; the token stays unmarked.
    if (isNumber(minutes)) {
        minutes->setUsed(1);
        // INTERVAL 6 TIME 120 gives value 6 and secondValue 120: six hours from two in the
        // morning.
        secondValue = numberOf(minutes);
        if (secondValue > kMaxWindowStart) return kFailed;
    }
    return 0;
}

ArrayList<ParsedObject*>* AdpPropertyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // secondValue holds either the window's start or the NUMIOSTOORDER number, so a reader of
        // the record must look at property first.
        return vxNew<AdpPropertyPo>(getCommandId(), property, value, maxFlushLines, secondValue, maxPdLatency,
                                    adapter);
    });
}
