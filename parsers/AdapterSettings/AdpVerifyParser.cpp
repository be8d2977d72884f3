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

Parser* AdpVerifyParser::create(unsigned short commandId) { return vxNew<AdpVerifyParser>(commandId); }

ArrayList<unsigned short>* AdpVerifyParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_ADPSETVERIFY);
    return codes;
}

ArrayList<ParsedObject*>* AdpVerifyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    const string fileName = ParserUtil::getFileName();
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpSetVerifyPo>(getCommandId(), fileName, adapter);
    });
}

ParsedObject* AdpSetVerifyPo::clone() { return vxNew<AdpSetVerifyPo>(commandId, fileName, adapterNumber); }
