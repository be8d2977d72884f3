/*
 * Parses the summary command into one ShowSummaryPo per adapter. The command word handler decides
 * whether a file is wanted, while the name itself travels through ParserUtil, which handles the
 * file token and hands the name back once the tokens are processed.
 */
#include "parsers/AdapterInfo/ShowSummaryParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

ShowSummaryParser::ShowSummaryParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_SHOWSUMMARY, "ShowSummary"}, {TOKEN_FILE, "f"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_SHOWSUMMARY, makeCBFunctor2wRet(this, &ShowSummaryParser::handleCommandWord));
    addHandler(TOKEN_FILE, makeCBFunctor2wRet(&ParserUtil::handleFileName));
}

uint32_t ShowSummaryParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_SHOWSUMMARY) return kFailed;
    word->setUsed(1);
    const unsigned next = index + 1u;
    // The command word cannot stand alone: with no token after it the handler fails.
    if (next >= tokens->getCount() || tokens->get(static_cast<uint8_t>(next)) == nullptr) return kFailed;
    // The grammar allows -f only here; its own handler takes the name.
    if (tokens->get(static_cast<uint8_t>(next))->getCode() == TOKEN_FILE) writeToFile = 1;
    return 0;
}

ArrayList<ParsedObject*>* ShowSummaryParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Must follow processTokens, which runs the handler that takes the name. The local is captured
    // by reference and copied into each record.
    const string fileName = ParserUtil::getFileName();
    return buildRecords([this, &fileName](uint8_t adapter) -> ParsedObject* {
        return vxNew<ShowSummaryPo>(getCommandId(), fileName, writeToFile, adapter);
    });
}
