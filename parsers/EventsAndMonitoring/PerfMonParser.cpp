/*
 * Reads the performance monitor's action with its interval or format and makes a record per
 * adapter. One handler serves all the words except the file name, which ParserUtil takes and keeps
 * until parse fetches it. Interval and format share one kind and value pair: an interval of 10 is
 * stored as kind 3 with value 10, the CSV format as kind 4 with value 5.
 */
#include "parsers/EventsAndMonitoring/PerfMonParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PerfMonParser::PerfMonParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PERFMON, "PerfMon"},
                        {TOKEN_START, "Start"},
                        {TOKEN_STOP, "Stop"},
                        {TOKEN_GET_RESULTS, "GetResults"},
                        {TOKEN_INTERVAL, "interval"},
                        {TOKEN_FORMAT, "format"},
                        {TOKEN_CSV, "csv"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
    for (uint16_t code : {TOKEN_START, TOKEN_STOP, TOKEN_GET_RESULTS, TOKEN_INTERVAL, TOKEN_FORMAT})
        addHandler(code, makeCBFunctor2wRet(this, &PerfMonParser::handleSubOption));
}

// The action starts as kStart, so a line without an action word counts as a start. If several
// action words reach this handler, the last one wins.
uint32_t PerfMonParser::handleSubOption(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    switch (word->getCode()) {
        case TOKEN_START: action = perfmon::kStart; break;
        case TOKEN_STOP: action = perfmon::kStop; break;
        case TOKEN_GET_RESULTS: action = perfmon::kGetResults; break;
        case TOKEN_INTERVAL: {
            optionKind = perfmon::kInterval;
            uint32_t minutes = 0;
            // The call bounds the number from above at 1440 and the second test from below at 1,
            // so 0 fails. The accepted range fits the 16-bit value.
            if (ParserUtil::takeOptionNumber(tokens, index, perfmon::kMaxInterval, &minutes) != 0 ||
                minutes < perfmon::kMinInterval)
                return kFailed;
            optionValue = static_cast<uint16_t>(minutes);
            return 0;
        }
        case TOKEN_FORMAT: {
            optionKind = perfmon::kFormat;
            word->setUsed(1);
            // The bound is tested before the read, so a format word at the end of the line gives
            // null and fails below.
            Token* next =
                index + 1u < tokens->getCount() ? tokens->get(static_cast<uint8_t>(index + 1u)) : nullptr;
            if (next == nullptr || next->getCode() != TOKEN_CSV) return kFailed;
            next->setUsed(1);
            optionValue = perfmon::kFormatCsv;
            return 0;
        }
        default: return kFailed;
    }
    // Start, Stop and GetResults arrive here; the interval and format cases have returned by now.
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* PerfMonParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    const string fileName = ParserUtil::getFileName();
    // The name is captured by reference, which holds because the local string lives until
    // buildRecords returns.
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        return vxNew<PerfMonParsedObject>(getCommandId(), action, optionKind, optionValue, fileName, adapter);
    });
}
