/*
 * Reads the terminal log command, which must carry exactly one option word, and makes a record per
 * adapter. The two handlers check their token and both end in takeOption, the one place that sets
 * the option. parse then refuses a line on which no option was set.
 */
#include "parsers/EventsAndMonitoring/AdpTTYLogParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

struct OptionWord {
    uint16_t code;
    uint8_t option;
};
// The display word has no row here because it is registered with a handler of its own.
constexpr OptionWord kOptionWords[] = {
    {TOKEN_CLEAR, termlog::kClear},       {TOKEN_BBUON, termlog::kBatteryOn},
    {TOKEN_BBUOFF, termlog::kBatteryOff}, {TOKEN_BBUOFF_TEMP, termlog::kBatteryOffThisBoot},
    {TOKEN_BBUGET, termlog::kBatteryGet},
};

}  // namespace

AdpTTYLogParser::AdpTTYLogParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPTERMLOG, "FwTermLog"},
                        {TOKEN_CLEAR, "Clear"},
                        {TOKEN_BBUON, "BBUOn"},
                        {TOKEN_BBUOFF, "BBUOff"},
                        {TOKEN_BBUOFF_TEMP, "BBUOffTemp"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    for (const OptionWord& w : kOptionWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &AdpTTYLogParser::handleOption));
    addHandler(TOKEN_DISPLAY, makeCBFunctor2wRet(this, &AdpTTYLogParser::handleDisplay));
}

// Does no checks on the list or index: both callers have already made sure that the token exists.
uint32_t AdpTTYLogParser::takeOption(ArrayList<Token*>* tokens, unsigned char index, uint8_t chosen) {
    tokens->get(index)->setUsed(1);
    // The unset value 15 lies outside the real options 0 to 5; 0 could not serve, being kClear. A
    // repeat of the same word fails as well.
    if (option != termlog::kNoOption) return kFailed;  // one option per run
    option = chosen;
    return 0;
}

uint32_t AdpTTYLogParser::handleOption(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    for (const OptionWord& w : kOptionWords)
        if (tokens->get(index)->getCode() == w.code) return takeOption(tokens, index, w.option);
    // Reached only when the token's code matches no row of the table.
    return kFailed;
}

uint32_t AdpTTYLogParser::handleDisplay(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    if (tokens->get(index)->getCode() != TOKEN_DISPLAY) return kFailed;
    return takeOption(tokens, index, termlog::kDisplay);
}

ArrayList<ParsedObject*>* AdpTTYLogParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // A line without an option word fails here, since there is no default action.
    if (processTokens(tokens) == kFailed || option == termlog::kNoOption) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpTTYLogPo>(getCommandId(), option, adapter);
    });
}
