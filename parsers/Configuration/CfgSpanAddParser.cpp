/*
 * Builds one record per adapter for a spanned array from options gathered in two places: the
 * fields inherited from CfgParser, and the two flags kept here. The handlers only check words and
 * fill fields; parse then refuses an unsuitable RAID level before any record is made, and drops a
 * record that reports itself incomplete.
 */
#include "parsers/Configuration/CfgSpanAddParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Levels such as 0, 1, 5 and 6 fall below this bound and are refused, while 10, 50 and 60 pass.
constexpr uint8_t kLowestSpannedLevel = 10;

}  // namespace

CfgSpanAddParser::CfgSpanAddParser(uint16_t commandId) : CfgParser(commandId) {
    makeSyntaxTemplate({{commandId, "CFGSPANADD"}});
    addHandler(TOKEN_ARRAY, makeCBFunctor2wRet(this, &CfgSpanAddParser::handleArray));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &CfgSpanAddParser::handleFlag));
    addHandler(TOKEN_ENBLPI, makeCBFunctor2wRet(this, &CfgSpanAddParser::handleFlag));
}

CfgSpanAddParser::~CfgSpanAddParser() = default;

// One handler serves both flag words, so the token's code decides which field is set. Repeating a
// word changes nothing, as the field is simply 1 again.
uint32_t CfgSpanAddParser::handleFlag(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() == TOKEN_FORCE) force = 1;
    else if (word->getCode() == TOKEN_ENBLPI) piEnabled = 1;
    else return kFailed;
    word->setUsed(1);
    return 0;
}

uint32_t CfgSpanAddParser::handleArray(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    if (tokens->get(index)->getCode() != TOKEN_ARRAY) return kFailed;
    uint32_t ignored = 0;
    // The call needs somewhere to put the number, hence the throwaway variable. Any nonzero result
    // is turned into kFailed, the one failure value parse tests for.
    return ParserUtil::takeOptionNumber(tokens, index, 0xFFFFFFFFu, &ignored) == 0 ? 0 : kFailed;
}

ArrayList<ParsedObject*>* CfgSpanAddParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // The unset level (255) is no spanned level either.
    if (raidLevel < kLowestSpannedLevel || raidLevel > 254) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<CfgAddParsedObject>(getCommandId(), raidLevel, force, piEnabled, readPolicy,
                                                 writePolicy, ioPolicy, badBbuPolicy, stripSizeKb, &sizes,
                                                 arrays, &drives, encryptionType, powerSavePolicy, cacheFlag,
                                                 static_cast<int8_t>(afterLd), adapter);
        // The null test has to come first, since isComplete is called through the pointer. Until
        // it is returned the record belongs to this lambda, so an incomplete one must be deleted
        // here or it would leak.
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
