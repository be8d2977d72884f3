/*
 * Parses the firmware flash command. The token pass has a handler each for the command word, the
 * file option and the type option; they store what they find in the parser's members, and parse
 * hands those to the records. A failed check or handler makes parse return null first, so
 * half-filled members do not reach a record.
 */
#include "parsers/AdapterSettings/AdpFlashParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// The firmware type names one of a few image kinds: a number that does not
// fit its byte is refused rather than cut to another kind.
constexpr uint32_t kMaxFwType = 0xFF;

}  // namespace

AdpFlashParser::AdpFlashParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPFWFLASH, "AdpFwFlash"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_FWTYPE, "fwtype"}});
    addHandler(TOKEN_ADPFWFLASH, makeCBFunctor2wRet(this, &AdpFlashParser::handleCommandWord));
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(this, &AdpFlashParser::handleFileName));
    addHandler(TOKEN_FWTYPE, makeCBFunctor2wRet(this, &AdpFlashParser::handleFwType));
}

uint32_t AdpFlashParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_ADPFWFLASH) return kFailed;
    word->setUsed(1);
    // The words looked for here have no handler registered in the constructor, so the scan has to
    // set their flags and mark them itself.
    for (uint8_t i = static_cast<uint8_t>(index + 1u); i < tokens->getCount(); ++i) {
        Token* later = tokens->get(i);
        if (later == nullptr) continue;
        switch (later->getCode()) {
            case TOKEN_NOSIGCHK: noSigChk = 1; break;
            case TOKEN_NOVERCHK: noVerChk = 1; break;
            case TOKEN_NORESETNOW: resetNow = 1; break;
            // This continue belongs to the for loop, so a word not listed skips setUsed below and
            // stays for its own handler.
            default: continue;
        }
        later->setUsed(1);
    }
    return 0;
}

uint32_t AdpFlashParser::handleFileName(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    tokens->get(index)->setUsed(1);
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* name = tokens->get(static_cast<uint8_t>(index + 1u));
    if (name == nullptr) return kFailed;
    name->setUsed(1);
    // A number or an option word in the name's place fails the parse, although it is already
    // marked used.
    if (name->getCode() != TOKEN_ALPHANUM_CONSTANT || name->getValue() == nullptr) return kFailed;
    fileName = name->getValue()->toString();
    return 0;
}

uint32_t AdpFlashParser::handleFwType(ArrayList<Token*>* tokens, unsigned char index) {
    uint32_t value = 0;
    // The limit of 255 is what lets the cast below keep the value whole: 255 fits a uint8_t, while
    // 256 would become 0.
    if (ParserUtil::takeOptionNumber(tokens, index, kMaxFwType, &value) != 0) return kFailed;
    fwType = static_cast<uint8_t>(value);
    return 0;
}

ArrayList<ParsedObject*>* AdpFlashParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpFwFlashPo>(getCommandId(), fileName, fwType, resetNow, noSigChk, noVerChk, adapter);
    });
}
