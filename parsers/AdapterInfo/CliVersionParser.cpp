/*
 * Parses the version report command into one CliVersionPo per selected adapter. The option handler
 * leaves its choice in versionOption, which the record builder reads afterwards, so processTokens
 * has to run before buildRecords.
 */
#include "parsers/AdapterInfo/CliVersionParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

struct OptionWord {
    uint16_t code;
    uint8_t option;
};
// Drives both the handler registration and the lookup in handleVersionOption. A new option word
// needs an entry here and one in the syntax template.
constexpr OptionWord kOptionWords[] = {
    {TOKEN_CTRL, CliVersionParser::Ctrl}, {TOKEN_CLI, CliVersionParser::Cli},
    {TOKEN_UEFI, CliVersionParser::Uefi}, {TOKEN_DRIVER, CliVersionParser::Driver},
    {TOKEN_PD, CliVersionParser::Pd},
};

}  // namespace

CliVersionParser::CliVersionParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_CLIVERSION, "Version"},
                        {TOKEN_CTRL, "ctrl"},
                        {TOKEN_CLI, "cli"},
                        {TOKEN_DRIVER, "driver"},
                        {TOKEN_PD, "pd"},
                        {TOKEN_UEFI, "uEfi"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    for (const OptionWord& w : kOptionWords)
        addHandler(w.code, makeCBFunctor2wRet(this, &CliVersionParser::handleVersionOption));
}

uint32_t CliVersionParser::handleVersionOption(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    for (const OptionWord& w : kOptionWords) {
        if (w.code != word->getCode()) continue;
        word->setUsed(1);
        // Overwrites any earlier choice without an error: ctrl followed by pd stores 1, then 5,
        // and the records carry 5.
        versionOption = w.option;
        return 0;
    }
    return kFailed;
}

ArrayList<ParsedObject*>* CliVersionParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // versionOption is still None here when no option handler ran, and the records then carry 0.
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<CliVersionPo>(getCommandId(), versionOption, adapter);
    });
}
