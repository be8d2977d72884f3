/*
 * Turns the command words for saving or restoring a configuration into one record per adapter. The
 * constructor ties the file option to parseFileName, and parse runs the handlers before it builds
 * records, because each record takes the name that parseFileName left in fileName. A failed check
 * or handler pass makes parse return null with no record built.
 */
#include "parsers/Configuration/CfgSaveRestoreParser.h"

#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"

CfgSaveRestoreParser::CfgSaveRestoreParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPCFGSAVE, "CfgSave"},
                        {TOKEN_ADPCFGRESTORE, "CfgRestore"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_FILE, "f"}});
    addCommandWord(TOKEN_ADPCFGSAVE);
    addCommandWord(TOKEN_ADPCFGRESTORE);
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(this, &CfgSaveRestoreParser::parseFileName));
}

uint32_t CfgSaveRestoreParser::parseFileName(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* option = tokens->get(index);
    if (option == nullptr || option->getCode() != TOKEN_FILE) return kFailed;
    option->setUsed(1);
    // The sum is made in unsigned int, so an index of 255 gives 256 here and does not wrap to 0
    // before the comparison.
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* name = tokens->get(static_cast<uint8_t>(index + 1u));
    if (name == nullptr) return kFailed;
    name->setUsed(1);
    if (name->getCode() != TOKEN_ALPHANUM_CONSTANT) return kFailed;
    // The cast yields null both for a missing value and for one of another type, so one test
    // covers both.
    auto* text = dynamic_cast<TokenValueStr*>(name->getValue());
    if (text == nullptr) {
        // No adapter has been read yet at this point of the line.
        printMessage(msg::kCastFailed, 0, "tokenValueStr");
        return kFailed;
    }
    fileName = *text->getValue();
    return 0;
}

ArrayList<ParsedObject*>* CfgSaveRestoreParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<CfgSaveRestorePo>(getCommandId(), fileName, adapter);
    });
}
