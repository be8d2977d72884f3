/*
 * Turns the event log command's words into one record per adapter. The constructor ties each word
 * to a handler, the handlers gather the option, class mask, count and file name in the parser's
 * fields, and parse builds the records from those fields. The fields are not reset between runs,
 * so a second parse on the same object would meet the option left by the first. Both parse and
 * clone also settle which record starts the event file and which ones add to it.
 */
#include "parsers/EventsAndMonitoring/AdpEventLogParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

struct OptionWord {
    uint16_t code;
    uint8_t option;
};
// Serves twice: the constructor registers a handler for each row, and handleOption looks the code
// up again. A new option word therefore needs a row here as well as an entry in the syntax
// template.
constexpr OptionWord kOptionWords[] = {
    {TOKEN_CLEAR, eventlog::kClear},
    {TOKEN_GETSINCEREBOOT, eventlog::kSinceReboot},
    {TOKEN_GETSINCESHUTDOWN, eventlog::kSinceShutdown},
    {TOKEN_GETEVENTLOGINFO, eventlog::kLogInfo},
    {TOKEN_GETEVENTS, eventlog::kSinceClear},
    {TOKEN_INCLUDEDELETED, eventlog::kIncludeDeleted},
    {TOKEN_GETLATEST, eventlog::kLatest},
    {TOKEN_GETCCINCON, eventlog::kCcInconsistencies},
};

struct ClassWord {
    uint16_t code;
    uint8_t flag;
};
// Each flag is a separate bit, so several class words can be held in one byte.
constexpr ClassWord kClassWords[] = {
    {TOKEN_PRINFO, eventlog::kClassInfo},
    {TOKEN_EVENT_WARNING, eventlog::kClassWarning},
    {TOKEN_EVENT_CRITICAL, eventlog::kClassCritical},
    {TOKEN_EVENT_FATAL, eventlog::kClassFatal},
};

// The most events -GetLatest can ask for; a larger number is refused, not cut.
constexpr uint32_t kMaxLatest = 0xFFFF;

}  // namespace

AdpEventLogParser::AdpEventLogParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPEVENTLOG, "AdpEventLog"},
                        {TOKEN_CLEAR, "Clear"},
                        {TOKEN_GETSINCEREBOOT, "getSinceReboot"},
                        {TOKEN_GETSINCESHUTDOWN, "getSinceShutdown"},
                        {TOKEN_GETEVENTLOGINFO, "getEventLogInfo"},
                        {TOKEN_GETEVENTS, "getEvents"},
                        {TOKEN_INCLUDEDELETED, "includeDeleted"},
                        {TOKEN_GETLATEST, "getLatest"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    for (const OptionWord& w : kOptionWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &AdpEventLogParser::handleOption));
    // Class words go to the same handler as option words, which tells them apart by the token
    // code.
    for (const ClassWord& w : kClassWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &AdpEventLogParser::handleOption));
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(this, &AdpEventLogParser::handleFileName));
}

// Tries the class table first, then the option table, and fails for a code found in neither.
uint32_t AdpEventLogParser::handleOption(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    const uint16_t code = word->getCode();
    for (const ClassWord& w : kClassWords) {
        if (w.code != code) continue;
        word->setUsed(1);
        // Class words add up and may be repeated: Warning (16) and Critical (32) give 48.
        classFlags = static_cast<uint8_t>(classFlags | w.flag);
        return 0;
    }
    for (const OptionWord& w : kOptionWords) {
        if (w.code != code) continue;
        // The unset mark is 0xFF because 0 is already kClear. The same option word given twice is
        // refused too.
        if (option != eventlog::kNoOption) return kFailed;  // one option per run
        option = w.option;
        if (w.option != eventlog::kLatest) {
            word->setUsed(1);
            return 0;
        }
        uint32_t count = 0;
        if (ParserUtil::takeOptionNumber(tokens, index, kMaxLatest, &count) != 0) return kFailed;
        // The limit of 0xFFFF passed above lets the count fit 16 bits without loss.
        latestCount = static_cast<uint16_t>(count);
        return 0;
    }
    return kFailed;
}

uint32_t AdpEventLogParser::handleFileName(ArrayList<Token*>* tokens, unsigned char index) {
    if (ParserUtil::handleFileName(tokens, index) != 0) return kFailed;
    // ParserUtil holds the name it has just read, so it is copied into this parser's own field at
    // once.
    fileName = ParserUtil::getFileName();
    return 0;
}

ArrayList<ParsedObject*>* AdpEventLogParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // Class words alone leave the option unset, so they produce no records.
    if (processTokens(tokens) == kFailed || option == eventlog::kNoOption) return nullptr;
    bool first = true;
    // The flag is captured by reference so that it changes between calls. Three adapters get
    // append values 0, 1 and 1; without this, each later controller would start the event file
    // anew.
    return buildRecords([this, &first](uint8_t adapter) -> ParsedObject* {
        const uint8_t append = first ? 0 : 1;
        first = false;
        return vxNew<AdpEventLogPo>(getCommandId(), fileName, option, classFlags, latestCount, &ldNumbers,
                                    append, adapter);
    });
}

AdpEventLogPo::AdpEventLogPo(uint16_t commandId, const string& fileName, uint8_t option, uint8_t classFlags,
                             uint16_t latestCount, List<unsigned char>* lds, uint8_t append,
                             uint8_t adapterNumber)
    : LdParsedObject(commandId, lds, adapterNumber),
      fileName(fileName),
      option(option),
      classFlags(classFlags),
      append(append),
      latestCount(latestCount) {}

// The record's own append value stays as it is; only the copies differ. A record with append 0
// yields copies with 0, 1, 1 and so on.
ParsedObject* AdpEventLogPo::clone() {
    AdpEventLogPo* copy = vxNew<AdpEventLogPo>(getCommandId(), fileName, option, classFlags, latestCount,
                                               &ldNumbers, cloned ? uint8_t{1} : append, getAdapterNumber());
    // Set only after a copy exists, so a failed allocation does not use up the turn of the first
    // copy.
    if (copy != nullptr) cloned = true;
    return copy;
}
