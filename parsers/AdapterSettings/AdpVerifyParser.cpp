/*
 * Parses the command that names a settings file to verify and the adapters concerned. ParserUtil's
 * handler keeps the file name during processTokens, and parse then reads it back and puts it into
 * the records along with the command id.
 */
#include "parsers/AdapterSettings/AdpVerifyParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

AdpVerifyParser::AdpVerifyParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPSETVERIFY, "AdpSetVerify"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_FILE, "f"}});
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
}

ArrayList<ParsedObject*>* AdpVerifyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Read after processTokens, because the name lives in ParserUtil and not in this parser.
    const string fileName = ParserUtil::getFileName();
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpSetVerifyPo>(getCommandId(), fileName, adapter);
    });
}
