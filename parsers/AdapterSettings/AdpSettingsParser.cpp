/*
 * Parses the command that reads or writes a settings file for an adapter. The constructor ties the
 * two mode words to handleMode and the file option to a shared ParserUtil handler, so the mode
 * ends up in this object while the file name is kept by ParserUtil. After processTokens succeeds,
 * parse brings the two together in the records.
 */
#include "parsers/AdapterSettings/AdpSettingsParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpSettingsParser::AdpSettingsParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPSETTINGS, "AdpSettings"},
                        {TOKEN_ADPSTGREAD, "Read"},
                        {TOKEN_ADPSTGWRITE, "Write"},
                        {TOKEN_FILE, "f"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_ADPSTGREAD, makeCBFunctor2wRet(this, &AdpSettingsParser::handleMode));
    addHandler(TOKEN_ADPSTGWRITE, makeCBFunctor2wRet(this, &AdpSettingsParser::handleMode));
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
}

uint32_t AdpSettingsParser::handleMode(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    // The handler checks the code itself, so a word it was not meant for fails instead of being
    // taken as Write by the two-way choice below.
    if (word->getCode() != TOKEN_ADPSTGREAD && word->getCode() != TOKEN_ADPSTGWRITE) return kFailed;
    word->setUsed(1);
    mode = word->getCode() == TOKEN_ADPSTGREAD ? Read : Write;
    return 0;
}

ArrayList<ParsedObject*>* AdpSettingsParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // The name must be fetched after processTokens, since the file handler is registered without a
    // parser object and leaves its result with ParserUtil.
    const string fileName = ParserUtil::getFileName();
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpSettingsPo>(getCommandId(), fileName, mode, adapter);
    });
}
