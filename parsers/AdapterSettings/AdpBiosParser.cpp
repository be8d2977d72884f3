/*
 * Parses the BIOS option command into one AdpBiosParsedObject per adapter. Only the command word
 * has a handler here; it scans the rest of the line for a word from kOptionWords and keeps its
 * token code in option, which parse then passes to the records.
 */
#include "parsers/AdapterSettings/AdpBiosParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// The words the scan accepts. A new option needs an entry here as well as in the syntax template,
// or the scan passes over it and leaves it unused.
constexpr uint16_t kOptionWords[] = {
    TOKEN_STOPONERROR,
    TOKEN_BYPASSERROR,
    TOKEN_ENABLE,
    TOKEN_DISABLE,
    TOKEN_DISPLAY,
    TOKEN_ENBLAUTOSELECTBOOTLD,
    TOKEN_DSBLAUTOSELECTBOOTLD,
    TOKEN_HEADLESSCONTINUEONERROR,
    TOKEN_HEADLESSAFEMODE,
};

bool isOptionWord(uint16_t code) {
    for (uint16_t w : kOptionWords)
        if (w == code) return true;
    return false;
}

}  // namespace

AdpBiosParser::AdpBiosParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPBIOS, "AdpBIOS"},
                        {TOKEN_ENABLE, "Enbl"},
                        {TOKEN_DISABLE, "Dsbl"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_STOPONERROR, "SOE"},
                        {TOKEN_BYPASSERROR, "BE"},
                        {TOKEN_HEADLESSCONTINUEONERROR, "HCOE"},
                        {TOKEN_HEADLESSAFEMODE, "HSM"},
                        {TOKEN_ENBLAUTOSELECTBOOTLD, "EnblAutoSelectBootLd"},
                        {TOKEN_DSBLAUTOSELECTBOOTLD, "DsblAutoSelectBootLd"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPBIOS, makeCBFunctor2wRet(this, &AdpBiosParser::handleCommandWord));
}

uint32_t AdpBiosParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPBIOS) return kFailed;
    word->setUsed(1);
    // Starts after the command word and runs to the end of the line, so the option may stand
    // before or after the adapter selection.
    for (unsigned i = index + 1u; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(static_cast<uint8_t>(i));
        if (token == nullptr || !isOptionWord(token->getCode())) continue;
        token->setUsed(1);
        // Zero means no option seen yet. The scan goes on after a match so that a second option
        // word, even a repeated one, fails the command. Nothing here resets option, so a parser
        // object serves one command line.
        if (option != 0) return kFailed;  // one option per run
        option = token->getCode();
    }
    // Finding no option word is not a failure here; option stays 0 and the records carry that.
    return 0;
}

ArrayList<ParsedObject*>* AdpBiosParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpBiosParsedObject>(getCommandId(), option, adapter);
    });
}
