/*
 * Parses the command that configures the free drives and implements its record, which extends the
 * add record with span and hot-spare settings. The handlers store option values in parser members
 * during processTokens(); parse() then adjusts the RAID level for spans and copies the members
 * into the records. The record hands no lists to its base class, yet the base still allocates
 * empty size and hot-spare lists, so even this record can be incomplete and needs the isComplete()
 * test.
 */
#include "parsers/Configuration/CfgFreeAllDrvParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Levels below this are plain ones that parse() may multiply by ten; from here on a level is taken
// as already spanned.
constexpr uint8_t kLowestSpannedLevel = 10;

}  // namespace

// The literal 0 is the base's force flag, and the three nulls are the sizes, drive lists and hot
// spares. Many neighbouring parameters are uint8_t, so arguments passed in the wrong order would
// still compile.
CfgAutoParsedObject::CfgAutoParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t readPolicy,
                                         uint8_t writePolicy, uint8_t ioPolicy, uint8_t badBbuPolicy,
                                         uint16_t stripSizeKb, uint8_t sataOnly, uint8_t spanCount,
                                         uint8_t hspCount, uint8_t dedicated, uint8_t enclAffinity,
                                         uint8_t revertible, uint8_t encryptionType, uint8_t powerSavePolicy,
                                         uint8_t piEnabled, uint8_t cacheFlag, uint8_t adapterNumber)
    : CfgAddParsedObject(commandId, raidLevel, 0, piEnabled, readPolicy, writePolicy, ioPolicy, badBbuPolicy,
                         stripSizeKb, nullptr, nullptr, nullptr, encryptionType, powerSavePolicy, cacheFlag,
                         kNoAfterLd, adapterNumber),
      enclAffinity(enclAffinity),
      dedicated(dedicated),
      revertible(revertible),
      sataOnly(sataOnly),
      spanCount(spanCount),
      hspCount(hspCount) {}

CfgAutoParsedObject::~CfgAutoParsedObject() = default;

// The base clone() would build a plain CfgAddParsedObject and lose the six fields added here, so
// this class needs its own.
ParsedObject* CfgAutoParsedObject::clone() {
    auto* copy = vxNew<CfgAutoParsedObject>(commandId, raidLevel, readPolicy, writePolicy, ioPolicy,
                                            badBbuPolicy, stripSizeKb, sataOnly, spanCount, hspCount,
                                            dedicated, enclAffinity, revertible, encryptionType,
                                            powerSavePolicy, piEnabled, cacheFlag, adapterNumber);
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CfgFreeAllDrvParser::CfgFreeAllDrvParser(uint16_t commandId) : CfgParser(commandId) {
    makeSyntaxTemplate({{commandId, "FREEALLDRV"}});
    for (uint16_t code : {TOKEN_SATAONLY, TOKEN_HSP_TYPE, TOKEN_DEDICATED, TOKEN_ENCL_AFFINITY,
                          TOKEN_NONREVERTIBLE, TOKEN_ENBLPI})
        addHandler(code, makeCBFunctor2wRet(this, &CfgFreeAllDrvParser::handleFlag));
    for (uint16_t code : {TOKEN_SPAN_COUNT, TOKEN_HSP_COUNT})
        addHandler(code, makeCBFunctor2wRet(this, &CfgFreeAllDrvParser::handleCount));
}

CfgFreeAllDrvParser::~CfgFreeAllDrvParser() = default;

uint32_t CfgFreeAllDrvParser::handleFlag(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    switch (word->getCode()) {
        case TOKEN_SATAONLY: sataOnly = 1; break;
        case TOKEN_HSP_TYPE: break;  // consumed, no effect
        case TOKEN_DEDICATED: dedicated = 1; break;
        case TOKEN_ENCL_AFFINITY: enclAffinity = 1; break;
        // This word works the other way round: revertible starts at 1 and is cleared here.
        case TOKEN_NONREVERTIBLE: revertible = 0; break;
        case TOKEN_ENBLPI: piEnabled = 1; break;
        default: return kFailed;
    }
    word->setUsed(1);
    return 0;
}

uint32_t CfgFreeAllDrvParser::handleCount(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    // The code decides which member receives the number, so it is checked before the number is
    // taken.
    const uint16_t code = tokens->get(index)->getCode();
    if (code != TOKEN_SPAN_COUNT && code != TOKEN_HSP_COUNT) return kFailed;
    uint32_t value = 0;
    // The limit of 0xFF makes the value fit the uint8_t it is cast to below.
    if (ParserUtil::takeOptionNumber(tokens, index, 0xFF, &value) != 0) return kFailed;
    (code == TOKEN_SPAN_COUNT ? spanCount : hspCount) = static_cast<uint8_t>(value);
    return 0;
}

// The level is adjusted after the tokens are handled, so the span count and the level may come in
// either order. With a span count of 2, level 1 becomes 10 and level 6 becomes 60, while 50 stays
// 50. A span count of 0 or 1 changes nothing. The largest product is 90, which fits the byte.
ArrayList<ParsedObject*>* CfgFreeAllDrvParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Several spans make the spanned form of a plain level: 5 becomes 50.
    if (spanCount > 1 && raidLevel < kLowestSpannedLevel) raidLevel = static_cast<uint8_t>(raidLevel * 10);
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<CfgAutoParsedObject>(
            getCommandId(), raidLevel, readPolicy, writePolicy, ioPolicy, badBbuPolicy, stripSizeKb, sataOnly,
            spanCount, hspCount, dedicated, enclAffinity, revertible, encryptionType, powerSavePolicy,
            piEnabled, cacheFlag, adapter);
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
